/*
 * Turns a study file's text and its overrides into a Study, or into the list of what is wrong with
 * them. readStudy stops at the first stage that fails: errors already held by TomlValues, a key
 * nested too deeply, then the TOML parse. When the parse succeeds, LayoutReader walks the table
 * from the top level to designs, feeds, patterns and the one sweep, taking each known key from an
 * Entries set and refusing what remains. Errors are collected in TomlValues; checkStudy runs only
 * on an error-free read, and the combined list is sorted by place with repeats removed.
 */
#include "study/study_reader.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <tuple>
#include <utility>

#include "io/shown_text.h"
#include "study/feed_catalog.h"
#include "study/goals.h"
#include "study/study_rules.h"
#include "study/toml_values.h"

namespace gregorian {

namespace {

// The layout of a study: which keys stand in which table, which are
// required, which exclude each other.
class LayoutReader {
 public:
  // Holds references only: values and study must outlive the reader, which readStudy uses once as
  // a temporary.
  LayoutReader(TomlValues& values, Study& study) : values_(values), study_(study) {}

  void readTop(const toml::table& root);

 private:
  void readDesign(const TableItem& item);
  std::optional<Export> readExport(const Entry& entry, const FieldRef& field);
  void readFeed(const TableItem& item, StudyDesign& design, std::int32_t d);
  void readFeedParameter(const std::optional<Entry>& entry, const FeedLawRow& row,
                         const FeedParameter& parameter,
                         const std::optional<FeedLawKind>& law, StudyFeed& feed,
                         const FieldRef& field, const Place& feedPlace);
  void readPattern(const TableItem& item, StudyFeed& feed, const FieldRef& field);
  void readSweep(const TableItem& item, StudyDesign& design, std::int32_t d);

  TomlValues& values_;
  Study& study_;
};

void LayoutReader::readTop(const toml::table& root) {
  const Place top{0, 1, 1};
  Entries entries = values_.entriesOf(root, "", 0, top);
  if (std::optional<Entry> entry = entries.take("log")) {
    // logGiven is set whenever the key is present, even when its value is not taken as a file
    // name.
    if (std::optional<Text> name = values_.fileName(*entry)) study_.log = *name;
    study_.logGiven = true;
  } else {
    // Without a "log" key the log sits beside the study file: "runs/dish.toml" gives
    // "runs/dish.log".
    study_.log = {
        std::filesystem::path(study_.fileName).replace_extension(".log").string(), top};
  }
  if (std::optional<Entry> entry = entries.take("unit")) {
    if (std::optional<Text> unit = values_.text(*entry)) {
      constexpr std::string_view kNames[] = {"in", "ft", "mm", "m"};
      const auto* found = std::find(std::begin(kNames), std::end(kNames), unit->value);
      if (found == std::end(kNames)) {
        values_.error(entry->place, "\"unit\" must be \"in\", \"ft\", \"mm\" or \"m\"");
      } else {
        // The position in kNames plus one is passed to lengthUnitFor: "in" gives 1, "ft" 2, "mm" 3
        // and "m" 4.
        study_.unit = lengthUnitFor(static_cast<std::int32_t>(found - kNames) + 1);
      }
    }
  } else {
    values_.error(top, "missing \"unit\" (\"in\", \"ft\", \"mm\" or \"m\")");
  }
  if (std::optional<Entry> entry = entries.take("detail")) {
    // A value that flag cannot read leaves detail false.
    study_.detail = values_.flag(*entry).value_or(false);
  }
  if (std::optional<Entry> entry = entries.take("surface_rms")) {
    study_.surfaceRms = values_.number(*entry, {Field::SurfaceRms}, false);
  }
  if (std::optional<Entry> entry = entries.take("blockage_diameter")) {
    study_.blockageDiameter = values_.number(*entry, {Field::BlockageDiameter}, false);
  }
  if (std::optional<Entry> entry = entries.take("optimise")) {
    if (std::optional<Text> goal = values_.text(*entry)) {
      if (const std::optional<Goal> named = goalNamed(goal->value)) {
        study_.optimise = Objective{*named, entry->place};
      } else {
        values_.error(entry->place, "\"optimise\" must be " + goalWords());
      }
    }
  }
  // Where the designs were given (an argument "design=[]" among them).
  Place designs = top;
  if (std::optional<Entry> entry = entries.take("design")) {
    designs = entry->place;
    if (std::optional<std::vector<TableItem>> list = values_.tableList(*entry)) {
      for (const TableItem& item : *list) readDesign(item);
    }
  }
  // Only when nothing else is wrong, so a design list that failed to read is not also reported as
  // absent.
  if (study_.designs.empty() && values_.errors().empty())
    values_.error(designs, "no [[design]]");
  // Must follow every take above: each key still left in entries is refused as unknown at the top
  // level.
  values_.refuseRest(entries, "at the top of the study");
}

void LayoutReader::readDesign(const TableItem& item) {
  // The index this design gets once pushed; every FieldRef made below carries it.
  const auto d = static_cast<std::int32_t>(study_.designs.size());
  StudyDesign design;
  design.place = item.place;
  Entries entries = values_.entriesOf(*item.table, item.path, item.argument, item.place);
  // A missing required key is an error at the design's header, and the member keeps its default
  // value.
  const auto required = [&](std::string_view key, Field field, Real& value) {
    if (std::optional<Entry> entry = entries.take(key)) {
      if (std::optional<Real> read = values_.number(*entry, {field, d}, true))
        value = *read;
    } else {
      values_.error(item.place, "missing " + named(key) + " in a design");
    }
  };
  required("focal_length", Field::FocalLength, design.focalLength);
  required("diameter", Field::Diameter, design.diameter);
  required("subreflector_diameter", Field::SubDiameter, design.subDiameter);
  const std::optional<Entry> angle = entries.take("feed_angle");
  const std::optional<Entry> fOverD = entries.take("f_over_d");
  if (angle && fOverD) {
    // When both are given, the error stands at whichever key comes later.
    values_.error(std::max(angle->keyPlace, fOverD->keyPlace),
                  "\"feed_angle\" and \"f_over_d\" both given: give one");
  } else if (angle) {
    design.feedAngle = values_.number(*angle, {Field::FeedAngle, d}, true);
  } else if (fOverD) {
    design.fOverD = values_.number(*fOverD, {Field::FOverD, d}, true);
  } else {
    values_.error(item.place, "missing \"feed_angle\" or \"f_over_d\" in a design");
  }
  if (std::optional<Entry> entry = entries.take("machining")) {
    design.machining = values_.stepRange(*entry, {Field::Machining, d});
  }
  struct ExportKey {
    std::string_view key;
    std::optional<Export> StudyDesign::*member;
    Field range;
  };
  static constexpr ExportKey kExports[] = {
      {"subreflector_table", &StudyDesign::subTable, Field::SubTableRange},
      {"subreflector_spline", &StudyDesign::subSpline, Field::SubSplineRange},
      {"main_table", &StudyDesign::mainTable, Field::MainTableRange},
      {"main_spline", &StudyDesign::mainSpline, Field::MainSplineRange},
  };
  // Each export key present fills its optional member; absent ones stay empty, and plannedOutputs
  // lists only the exports that hold a value.
  for (const ExportKey& exported : kExports) {
    if (std::optional<Entry> entry = entries.take(exported.key)) {
      design.*exported.member = readExport(*entry, {exported.range, d});
    }
  }
  study_.designs.push_back(design);
  // Feeds and sweeps refer to their design by index from here on.
  StudyDesign& stored = study_.designs.back();
  if (std::optional<Entry> entry = entries.take("feed")) {
    if (std::optional<std::vector<TableItem>> feeds = values_.tableList(*entry)) {
      for (const TableItem& feed : *feeds) readFeed(feed, stored, d);
    }
  }
  if (std::optional<Entry> entry = entries.take("sweep")) {
    if (std::optional<std::vector<TableItem>> sweeps = values_.tableList(*entry)) {
      if (sweeps->size() > 1) {
        // A second sweep is refused at its own place, and the first one is then not read either.
        values_.error((*sweeps)[1].place, "a design holds one sweep at most");
      } else if (!sweeps->empty()) {
        readSweep(sweeps->front(), stored, d);
      }
    }
  }
  values_.refuseRest(entries, "in a design");
}

std::optional<Export> LayoutReader::readExport(const Entry& entry,
                                               const FieldRef& field) {
  // Only an inline table is accepted, with both "file" and "range" inside it.
  const toml::table* table = entry.node->as_table();
  if (table == nullptr) {
    values_.error(entry.place,
                  named(entry.key) + " must be { file = \"...\", range = [...] }");
    return std::nullopt;
  }
  Entries entries = values_.entriesOf(*table, entry.path, entry.argument, entry.place);
  // Reading goes on after a failure so that every fault of the export is reported; any failure
  // leaves nullopt.
  std::optional<Export> exported = Export{{}, {}, entry.place};
  if (std::optional<Entry> file = entries.take("file")) {
    if (std::optional<Text> name = values_.fileName(*file)) {
      exported->file = *name;
    } else {
      exported.reset();
    }
  } else {
    values_.error(entry.place, named(entry.key) + " lacks \"file\"");
    exported.reset();
  }
  if (std::optional<Entry> range = entries.take("range")) {
    std::optional<CountRange> read = values_.countRange(*range, field);
    // A range is stored only while the file name is good, and a bad range discards the whole
    // export.
    if (read && exported) exported->range = *read;
    if (!read) exported.reset();
  } else {
    values_.error(entry.place, named(entry.key) + " lacks \"range\"");
    exported.reset();
  }
  // Stray keys are refused even when the export already failed.
  values_.refuseRest(entries, "in an export");
  return exported;
}

void LayoutReader::readFeed(const TableItem& item, StudyDesign& design, std::int32_t d) {
  const auto f = static_cast<std::int32_t>(design.feeds.size());
  StudyFeed feed;
  feed.place = item.place;
  Entries entries = values_.entriesOf(*item.table, item.path, item.argument, item.place);
  std::optional<FeedLawKind> law;
  if (std::optional<Entry> entry = entries.take("model")) {
    if (std::optional<Text> name = values_.text(*entry)) {
      for (const FeedLawRow& row : feedLaws()) {
        if (row.name == name->value) law = row.kind;
      }
      // Reported only when the text could be read but matched no law name; a value that is not
      // text is left to values_.text.
      if (!law) values_.error(entry->place, "\"model\" must be " + feedLawNames());
    }
  } else {
    values_.error(item.place, "missing \"model\" in a feed");
  }
  if (law) feed.model = *law;
  // Every parameter key of every law is taken here, so keys of other laws reach readFeedParameter
  // and its message instead of refuseRest's "unknown key".
  for (const FeedLawRow& row : feedLaws()) {
    for (const FeedParameter& parameter : row.parameters) {
      readFeedParameter(entries.take(parameter.key), row, parameter, law, feed,
                        {parameter.field, d, f}, item.place);
    }
  }
  if (std::optional<Entry> entry = entries.take("phase_centre_offset")) {
    feed.phaseCentreOffset =
        values_.number(*entry, {Field::PhaseCentreOffset, d, f}, false);
  }
  design.feeds.push_back(feed);
  StudyFeed& stored = design.feeds.back();
  if (std::optional<Entry> entry = entries.take("pattern")) {
    if (std::optional<std::vector<TableItem>> patterns = values_.tableList(*entry)) {
      for (const TableItem& pattern : *patterns) {
        // readPattern always pushes its pattern, even a faulty one, so p is the pattern's index in
        // the list.
        const auto p = static_cast<std::int32_t>(stored.patterns.size());
        readPattern(pattern, stored, {Field::Frequency, d, f, p});
      }
    }
  }
  values_.refuseRest(entries, "in a feed");
}

// A parameter of a law: read when the feed's law is its own, refused when
// given to another law, missing when the feed's law needs it. A file is
// read whatever the law, so that a name that cannot be one is refused too.
void LayoutReader::readFeedParameter(const std::optional<Entry>& entry,
                                     const FeedLawRow& row,
                                     const FeedParameter& parameter,
                                     const std::optional<FeedLawKind>& law,
                                     StudyFeed& feed, const FieldRef& field,
                                     const Place& feedPlace) {
  const bool isFile = parameter.kind == FeedParameter::Kind::File;
  // With no known law, file names are still read so that a bad one is reported; other parameters
  // are ignored, and the "model" error stands for them.
  if (!law) {
    if (isFile && entry) feed.file = values_.fileName(*entry);
    return;
  }
  // The branches run in order: a key of another law, a file name, "edge" for the taper angle, a
  // number, and last a missing key of the feed's own law.
  if (entry && row.kind != *law) {
    values_.error(entry->keyPlace, named(parameter.key) + " belongs to the " +
                                       named(row.name) + " model, not to " +
                                       named(feedLaw(*law).name));
  } else if (entry && isFile) {
    feed.file = values_.fileName(*entry);
  } else if (entry && parameter.field == Field::TaperAngle && entry->node->is_string()) {
    // The taper at the subreflector's edge, wherever a trade moves it.
    const std::optional<Text> edge = values_.text(*entry);
    if (edge && edge->value == "edge") {
      feed.taperAtEdge = true;
    } else if (edge) {
      values_.error(entry->place,
                    "\"taper_angle\" must be degrees off the axis or \"edge\"");
    }
  } else if (entry) {
    // Stored through the parameter's member pointer; optimisable decides whether a { min, max }
    // free value is allowed for this key.
    feed.*parameter.number = values_.number(*entry, field, parameter.optimisable);
  } else if (row.kind == *law) {
    values_.error(feedPlace,
                  "the " + named(row.name) + " model needs " + named(parameter.key));
  }
}

void LayoutReader::readPattern(const TableItem& item, StudyFeed& feed,
                               const FieldRef& field) {
  Pattern pattern;
  pattern.place = item.place;
  Entries entries = values_.entriesOf(*item.table, item.path, item.argument, item.place);
  std::optional<PatternKind> kind;
  if (std::optional<Entry> entry = entries.take("kind")) {
    if (std::optional<Text> name = values_.text(*entry)) {
      if (name->value == "uspace") {
        kind = PatternKind::USpace;
      } else if (name->value == "angular") {
        kind = PatternKind::Angular;
      } else {
        values_.error(entry->place, "\"kind\" must be \"uspace\" or \"angular\"");
      }
    }
  } else {
    values_.error(item.place, "missing \"kind\" in a pattern");
  }
  if (kind) pattern.kind = *kind;
  // The same design, feed and pattern indices as the frequency, with the range's own field.
  FieldRef rangeField = field;
  rangeField.field = Field::PatternRange;
  if (std::optional<Entry> entry = entries.take("range")) {
    if (std::optional<StepRange> range = values_.stepRange(*entry, rangeField)) {
      pattern.range = *range;
    }
  } else {
    values_.error(item.place, "missing \"range\" in a pattern");
  }
  std::optional<Entry> frequency = entries.take("frequency");
  std::optional<Entry> normalised = entries.take("normalised");
  // When the kind is missing or wrong, both keys are taken but neither read nor refused; the
  // kind's error stands for them.
  if (kind == PatternKind::USpace) {
    for (const std::optional<Entry>& entry : {frequency, normalised}) {
      if (entry) {
        values_.error(entry->keyPlace,
                      named(entry->key) + " belongs to angular patterns");
      }
    }
  } else if (kind == PatternKind::Angular) {
    if (frequency) {
      if (std::optional<Real> value = values_.number(*frequency, field, false)) {
        pattern.frequency = *value;
      }
    } else {
      values_.error(item.place, "missing \"frequency\" in an angular pattern");
    }
    if (normalised) pattern.normalised = values_.flag(*normalised).value_or(false);
  }
  values_.refuseRest(entries, "in a pattern");
  // Pushed whatever went wrong, which keeps pattern indices in step with their position in the
  // list.
  feed.patterns.push_back(pattern);
}

void LayoutReader::readSweep(const TableItem& item, StudyDesign& design, std::int32_t d) {
  Sweep sweep;
  sweep.place = item.place;
  Entries entries = values_.entriesOf(*item.table, item.path, item.argument, item.place);
  // "over", "fixed" and "range" are each required; a missing one is reported at the sweep's
  // header.
  if (std::optional<Entry> entry = entries.take("over")) {
    if (std::optional<Text> name = values_.text(*entry)) {
      if (name->value == "beamwidth") {
        sweep.over = SweepChoice::Beamwidth;
      } else if (name->value == "level") {
        sweep.over = SweepChoice::Level;
      } else {
        values_.error(entry->place, "\"over\" must be \"beamwidth\" or \"level\"");
      }
    }
  } else {
    values_.error(item.place, "missing \"over\" in a sweep");
  }
  if (std::optional<Entry> entry = entries.take("fixed")) {
    if (std::optional<Real> value =
            values_.number(*entry, {Field::SweepFixed, d}, false)) {
      sweep.fixed = *value;
    }
  } else {
    values_.error(item.place, "missing \"fixed\" in a sweep");
  }
  if (std::optional<Entry> entry = entries.take("range")) {
    if (std::optional<StepRange> range =
            values_.stepRange(*entry, {Field::SweepRange, d})) {
      sweep.range = *range;
    }
  } else {
    values_.error(item.place, "missing \"range\" in a sweep");
  }
  values_.refuseRest(entries, "in a sweep");
  // Assigned last, replacing any sweep the design had.
  design.sweep = sweep;
}

// The table header that the parser could not take: the first line that
// opens one ("[" or "[[") with no key after it; the file's start when none
// is found.
Place headerWithoutKey(std::string_view text) {
  // Characters that can open a bare key, or the quote of a quoted key.
  const auto keyStart = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-' ||
           c == '"' || c == '\'';
  };
  std::uint32_t line = 1;
  for (std::size_t start = 0; start < text.size(); ++line) {
    // A last line without a newline ends at the text's end, and start = end + 1 then stops the
    // loop.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view row = text.substr(start, end - start);
    std::size_t at = row.find_first_not_of(" \t");
    if (at != std::string_view::npos && row[at] == '[') {
      // "[[" skips two brackets and "[" skips one, then blanks are skipped; a header ending there
      // gives the column just past the line.
      at += row.compare(at, 2, "[[") == 0 ? 2 : 1;
      at = std::min(row.find_first_not_of(" \t", at), row.size());
      if (at == row.size() || !keyStart(row[at])) {
        return {0, line, static_cast<std::uint32_t>(at + 1)};
      }
    }
    start = end + 1;
  }
  return {0, 1, 1};
}

}  // namespace

StudyReading readStudy(std::string_view text, const std::string& fileName,
                       const std::vector<std::string>& overrides) {
  Study study;
  study.fileName = fileName;
  study.overrides = overrides;
  TomlValues values(text, study);
  toml::table root;
  // Errors already held by values once it is constructed stop everything that follows.
  bool parsed = values.errors().empty();
  if (parsed) {
    Place deep;
    // A key nested too deeply is reported before the parser ever sees the text.
    if (std::string wrong = tooDeepKey(text, deep); !wrong.empty()) {
      values.error(deep, std::move(wrong));
      parsed = false;
    }
  }
  if (parsed) {
    try {
      root = toml::parse(text, std::string_view(fileName));
    } catch (const toml::parse_error& failure) {
      const toml::source_position at = failure.source().begin;
      // The library quotes the character it stopped at as it stands in the
      // file, a control character included.
      values.error({0, at.line, at.column},
                   shownText(failure.description(), kShownLength));
      parsed = false;
    } catch (const TomlParserFault&) {
      // This fault carries no position, so the place is found by scanning the text for a header
      // without a key.
      const Place at = headerWithoutKey(text);
      values.error(at, "expected a key in the table header");
      parsed = false;
    }
  }
  if (parsed) {
    LayoutReader(values, study).readTop(root);
    // finish runs only after a layout was read.
    values.finish();
  }
  std::vector<StudyError> errors = values.errors();
  // The study's rules run only on a study read without error, since some of them compute designs
  // from its values.
  if (errors.empty()) errors = checkStudy(study);

  // Arguments first: a malformed one may be why the file seems wrong.
  std::stable_sort(errors.begin(), errors.end(),
                   [](const StudyError& a, const StudyError& b) {
                     // Arguments sort first in order (argument == 0 is false for them), then the
                     // file by line and column: places with arguments 2, 0 and 1 come out as 1, 2,
                     // then 0. stable_sort keeps the order of errors at one place.
                     const auto key = [](const Place& p) {
                       return std::tuple(p.argument == 0, p.argument, p.line, p.column);
                     };
                     return key(a.place) < key(b.place);
                   });
  // A bare override applied in several places repeats its own faults.
  errors.erase(std::unique(errors.begin(), errors.end(),
                           [](const StudyError& a, const StudyError& b) {
                             return a.place == b.place && a.what == b.what;
                           }),
               errors.end());
  StudyReading reading;
  reading.errors = std::move(errors);
  // The study is returned only when the list of errors is empty.
  if (reading.errors.empty()) reading.study = std::move(study);
  return reading;
}

}  // namespace gregorian
