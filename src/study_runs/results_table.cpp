/*
 * Turns a study's combination results into matching CSV and JSON Lines text.
 * ResultsTable::writeRow makes one pass over the columns through writePlace, writeInputs,
 * writeDimensions and writeBudget. Each step emits its cells through a ResultCells object, which
 * appends the same key to both outputs, so the two formats carry the same columns. The same pass
 * produces the CSV header: with no results and no JSON buffer, each cell writes its name instead
 * of a value. The constructor fixes the range-valued axis columns and the number of frequency
 * groups from the whole study, so shorter rows can be padded out to the header's groups.
 */
#include "study_runs/results_table.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "geometry/design_fields.h"
#include "report/warnings.h"
#include "study/feed_catalog.h"
#include "study/study_values.h"

namespace gregorian {

namespace {

// The version number written into the JSON header record as "schema".
constexpr int kSchema = 1;
// Stands for each budget figure when a row has no feed results; number() turns it into an empty
// CSV cell and a JSON null.
constexpr double kNoNumber = std::numeric_limits<double>::quiet_NaN();
const BeamFigures kNoFigures{};

template <typename T>
void appendShortest(std::string& out, T value) {
  char text[32];
  // std::to_chars with no format writes the shortest text that parses back to exactly the same
  // value of T, so a float is not widened to a double's extra digits; only the characters up to
  // result.ptr are appended.
  const auto result = std::to_chars(text, text + sizeof text, value);
  out.append(text, result.ptr);
}

// Returns a quoted JSON string literal with the quotes included; an indent of -1 gives one line,
// and ensure_ascii false keeps non-ASCII characters as UTF-8 rather than escapes.
std::string jsonString(std::string_view text) {
  // Names need not be valid UTF-8: what is not becomes the replacement
  // character rather than failing the run.
  return nlohmann::json(std::string(text))
      .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// RFC 4180: a cell with a separator, a quote or a line end goes in quotes,
// its quotes doubled.
std::string csvText(std::string_view text) {
  // Example: a"b becomes "a""b" with surrounding quotes, while text containing none of these four
  // characters passes through unchanged.
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  return quoted + "\"";
}

// Paired by index with the five values of the budget array in writeBudget, so the two orders must
// agree.
const std::array<std::string_view, 5> kFeedBudgetKeys = {
    "spillover_efficiency", "illumination_efficiency", "phase_efficiency",
    "blockage_efficiency", "aperture_efficiency"};

// Index 0 is the pattern's frequency, indices 1 to 7 pair with the seven beam values in
// writeBudget, and index 8 is the beam warning; writeBudget addresses them by these positions.
const std::array<std::string_view, 9> kFrequencyKeys = {
    "frequency_ghz",     "surface_efficiency",       "aperture_efficiency",
    "gain_dbi",          "half_power_beamwidth_deg", "first_null_deg",
    "first_sidelobe_db", "peak_sidelobe_db",         "beam_warning"};

}  // namespace

// The cells of one row, or the names of the header, written to CSV and JSON
// at once so that both hold the same columns in the same order. In the
// header, CSV gets each column's name (with suffix) and JSON nothing.
class ResultCells {
 public:
  // With json nullptr the object writes the header: each cell appends its key plus suffix_ as a
  // CSV name, and every call that writes only JSON returns at once.
  ResultCells(std::string& csv, std::string* json) : csv_(csv), json_(json) {}

  // Appended only to CSV names in header mode, to number frequency groups such as gain_dbi_2; JSON
  // keys never get it.
  void setSuffix(std::string suffix) { suffix_ = std::move(suffix); }

  void number(std::string_view key, float value) {
    // NaN and infinities become an empty cell and null, since JSON has no literal for them.
    if (!std::isfinite(value)) return null(key);
    std::string text;
    appendShortest(text, value);
    cell(key, text, text);
  }
  void number(std::string_view key, double value) {
    if (!std::isfinite(value)) return null(key);
    std::string text;
    appendShortest(text, value);
    cell(key, text, text);
  }
  // An absent optional gives a null cell; a present one goes through the overload matching its
  // value's type.
  void number(std::string_view key, const std::optional<Real>& real) {
    if (!real) return null(key);
    number(key, real->value);
  }
  // Counts are written as decimal integers, never through the floating-point path.
  void whole(std::string_view key, std::uint64_t value) {
    const std::string text = std::to_string(value);
    cell(key, text, text);
  }
  void text(std::string_view key, std::string_view value) {
    cell(key, csvText(value), jsonString(value));
  }
  // A value already written as JSON, its CSV cell as given.
  void raw(std::string_view key, std::string_view csvCell, std::string_view json) {
    cell(key, std::string(csvCell), std::string(json));
  }
  void null(std::string_view key) { cell(key, "", "null"); }
  // A member of the JSON object alone, already written as JSON.
  void jsonOnly(std::string_view key, std::string_view json) {
    if (json_ == nullptr) return;
    comma();
    *json_ += jsonString(key);
    *json_ += ':';
    *json_ += json;
  }
  // An empty cell of CSV, for a column this row has nothing for; in the
  // header, its name.
  void csvOnlyNull(std::string_view key) {
    // Same separator rule as cell. In a row this adds only the comma, leaving the cell empty, and
    // writes no JSON member.
    if (!csv_.empty() && csv_.back() != '\n') csv_ += ',';
    if (json_ == nullptr) csv_ += csvText(std::string(key) + suffix_);
  }

  // JSON only: an object or a list in the row.
  void open(std::string_view key, char bracket) {
    // CSV ignores nesting, so the cells inside an object or list continue on the same CSV line.
    if (json_ == nullptr) return;
    comma();
    // An empty key opens an unnamed value: the row's own object or an element of a list.
    if (!key.empty()) *json_ += jsonString(key) + ":";
    *json_ += bracket;
    first_ = true;
  }
  void close(char bracket) {
    if (json_ == nullptr) return;
    *json_ += bracket;
    // The closed object or list is itself a member of its parent, so whatever follows it needs a
    // comma.
    first_ = false;
  }

 private:
  // Writes a comma before every member except the first inside the innermost open bracket; it is
  // called only when json_ is set.
  void comma() {
    if (!first_) *json_ += ',';
    first_ = false;
  }
  void cell(std::string_view key, const std::string& csv, const std::string& json) {
    // appendRows keeps several rows in one string, so the separator test looks at the last
    // character: there is no comma before the first cell of each line.
    if (!csv_.empty() && csv_.back() != '\n') csv_ += ',';
    if (json_ == nullptr) {
      csv_ += csvText(std::string(key) + suffix_);
      return;
    }
    csv_ += csv;
    comma();
    *json_ += jsonString(key);
    *json_ += ':';
    *json_ += json;
  }

  std::string& csv_;
  std::string* json_;
  std::string suffix_;
  bool first_ = true;
};

namespace {

// The value of a range-valued key: CSV its text, JSON a list of its
// numbers; a number (the sweep's fixed value, a frequency) as a number in
// both, never as typed ("+12" is no JSON).
void rangeCell(ResultCells& cells, std::string_view key, const Axis& axis,
               std::size_t choice) {
  // Axes of numbers or series give one number per choice, written as a plain number in both
  // formats.
  if (!axis.reals.empty() || axis.series) {
    cells.number(key, axis.real(choice).value);
    return;
  }
  // Otherwise the choice is a range: CSV keeps its text, while JSON gets [start, stop, step] or
  // [start, stop, count], with null for a bound that is not finite.
  const std::string text = axis.text(choice);
  std::string json = "[";
  const auto add = [&](float v) {
    if (std::isfinite(v)) {
      appendShortest(json, v);
    } else {
      json += "null";
    }
  };
  if (!axis.stepRanges.empty()) {
    const StepRange& r = axis.stepRanges[choice];
    add(r.start.value);
    json += ',';
    add(r.stop.value);
    json += ',';
    add(r.step.value);
    json += ']';
  } else if (!axis.countRanges.empty()) {
    const CountRange& r = axis.countRanges[choice];
    add(r.start.value);
    json += ',';
    add(r.stop.value);
    // The count is written as an integer, not through appendShortest.
    json += ',' + std::to_string(r.count.value) + ']';
  }
  cells.raw(key, csvText(text), json);
}

}  // namespace

ResultsTable::ResultsTable(const Study& study) : study_(study) {
  // Axes whose field has its own column are written there; only the rest get a column named by the
  // axis path, in axis order.
  for (std::size_t a = 0; a < study.axes.size(); ++a) {
    if (!studyValue(study.axes[a].field.field).ownColumn)
      axisColumns_.push_back({a, study.axes[a].path});
  }
  // The maximum over every feed of every design. Example: feeds with 1, 3 and 2 angular patterns
  // give three frequency groups.
  for (const StudyDesign& design : study.designs) {
    for (const StudyFeed& feed : design.feeds) {
      std::size_t angular = 0;
      for (const Pattern& pattern : feed.patterns) {
        if (pattern.kind == PatternKind::Angular) ++angular;
      }
      frequencyColumns_ = std::max(frequencyColumns_, angular);
    }
  }
}

std::string ResultsTable::csvHeader() const {
  std::string header;
  ResultCells cells(header, nullptr);
  // Runs the row writer with no results, feed values or feed, so the header lists exactly the
  // columns the rows write.
  writeRow(cells, nullptr, nullptr, nullptr);
  header += '\n';
  return header;
}

std::string ResultsTable::jsonHeader(const TableRun& run) const {
  // first and last are 1-based and inclusive. Example: first 20 and count 10 give first 21 and
  // last 30.
  std::string json =
      "{\"type\":\"study\",\"schema\":" + std::to_string(kSchema) +
      ",\"study\":" + jsonString(run.studyFile) + ",\"unit\":" +
      (study_.unit ? jsonString(study_.unit->label) : std::string("null")) +
      ",\"combinations\":" + std::to_string(run.combinations) +
      ",\"first\":" + std::to_string(run.first + 1) +
      ",\"last\":" + std::to_string(run.first + run.count) + "}\n";
  return json;
}

std::size_t ResultsTable::appendRows(const CombinationResults& results, std::string& csv,
                                     std::string& json) const {
  // Every input of a row comes from the single design of the combination's own study.
  const StudyDesign* design =
      results.values.designs.empty() ? nullptr : &results.values.designs.front();
  const std::size_t feeds = design == nullptr ? 0 : design->feeds.size();
  // A design without feeds still gets one row, with its feed cells empty.
  const std::size_t rows = std::max<std::size_t>(feeds, 1);
  for (std::size_t f = 0; f < rows; ++f) {
    ResultCells cells(csv, &json);
    cells.open({}, '{');
    const FeedResults* feed = nullptr;
    // A design that cannot be built has no feed results, so its rows carry only inputs. The bounds
    // test also covers having fewer results than feeds.
    if (results.possible && f < results.feeds.size()) feed = &results.feeds[f];
    writeRow(cells, &results, f < feeds ? &design->feeds[f] : nullptr, feed);
    cells.close('}');
    csv += '\n';
    json += '\n';
  }
  return rows;
}

std::string ResultsTable::jsonRow(const CombinationResults& results,
                                  std::size_t feed) const {
  std::string csv;
  std::string json;
  // Builds every row of the combination and keeps one JSON line. Example: feed 1 skips past the
  // first line end and returns the second line.
  appendRows(results, csv, json);
  std::size_t start = 0;
  for (std::size_t row = 0; row < feed; ++row) start = json.find('\n', start) + 1;
  return json.substr(start, json.find('\n', start) - start);
}

void ResultsTable::writeRow(ResultCells& cells, const CombinationResults* results,
                            const StudyFeed* feedValues, const FeedResults* feed) const {
  const Study* one = results ? &results->values : nullptr;
  const StudyDesign* design =
      one && !one->designs.empty() ? &one->designs.front() : nullptr;
  cells.jsonOnly("type", "\"row\"");
  // The order of these calls is the column order of both formats and of the header.
  writePlace(cells, results, design, feedValues);
  writeInputs(cells, results, design, feedValues);
  writeDimensions(cells, results, feed);
  writeBudget(cells, feedValues, feed);
}

// Where the row stands.
void ResultsTable::writePlace(ResultCells& cells, const CombinationResults* results,
                              const StudyDesign* design,
                              const StudyFeed* feedValues) const {
  if (results) {
    // Indices are stored from 0 and written from 1.
    cells.whole("combination", results->index + 1);
    cells.whole("design", results->design + 1);
    if (feedValues) {
      // The feed number is its offset within the design's feeds, which holds because appendRows
      // passes an element of that same design's vector.
      cells.whole("feed",
                  static_cast<std::uint64_t>(feedValues - &design->feeds.front()) + 1);
    } else {
      cells.null("feed");
    }
  } else {
    for (const char* key : {"combination", "design", "feed"}) cells.null(key);
  }
}

// The inputs.
void ResultsTable::writeInputs(ResultCells& cells, const CombinationResults* results,
                               const StudyDesign* design,
                               const StudyFeed* feedValues) const {
  const Study* one = results ? &results->values : nullptr;
  if (one && one->unit) {
    cells.text("unit", one->unit->label);
  } else {
    cells.null("unit");
  }
  cells.number("surface_rms", one ? one->surfaceRms : std::nullopt);
  cells.number("blockage_diameter", one ? one->blockageDiameter : std::nullopt);
  // Reads a Real member of the design through a member pointer, or gives nullopt when there is no
  // design, as in the header.
  const auto designValue = [&](const Real StudyDesign::*member) {
    return design ? std::optional<Real>(design->*member) : std::nullopt;
  };
  cells.number("focal_length", designValue(&StudyDesign::focalLength));
  cells.number("diameter", designValue(&StudyDesign::diameter));
  cells.number("subreflector_diameter", designValue(&StudyDesign::subDiameter));
  cells.number("feed_angle", design ? design->feedAngle : std::nullopt);
  cells.number("f_over_d", design ? design->fOverD : std::nullopt);
  if (feedValues) {
    cells.text("model", feedLaw(feedValues->model).name);
  } else {
    cells.null("model");
  }
  // Every law's parameters, in the catalog's order.
  for (const FeedLawRow& law : feedLaws()) {
    for (const FeedParameter& parameter : law.parameters) {
      switch (parameter.kind) {
        case FeedParameter::Kind::Number:
          // A Gaussian taper held at the subreflector's edge has no angle of its own.
          if (parameter.field == Field::TaperAngle && feedValues &&
              feedValues->taperAtEdge) {
            // Written as the text edge: a string in JSON where other rows have a number.
            cells.text(parameter.key, "edge");
            break;
          }
          cells.number(parameter.key,
                       feedValues ? feedValues->*parameter.number : std::nullopt);
          break;
        case FeedParameter::Kind::File:
          if (feedValues && feedValues->file) {
            cells.text(parameter.key, feedValues->file->value);
          } else {
            cells.null(parameter.key);
          }
          break;
      }
    }
  }
  cells.number("phase_centre_offset",
               feedValues ? feedValues->phaseCentreOffset : std::nullopt);
  for (const AxisColumn& column : axisColumns_) {
    const Axis& axis = study_.axes[column.axis];
    // The cell is null when the axis does not apply to this row's design or the combination has no
    // choice for it.
    if (results && axisApplies(axis, results->design) &&
        column.axis < results->choices.size()) {
      rangeCell(cells, column.name, axis, results->choices[column.axis]);
    } else {
      cells.null(column.name);
    }
  }
}

// The dimensions, when the design can be built, and the dialog's losses.
void ResultsTable::writeDimensions(ResultCells& cells, const CombinationResults* results,
                                   const FeedResults* feed) const {
  // A design that cannot be built gets every derived dimension empty, but the columns remain.
  const bool possible = results && results->possible;
  for (const DesignField& field : derivedDesignFields()) {
    if (possible) {
      cells.number(field.key, results->dimensions.*field.member);
    } else {
      cells.null(field.key);
    }
  }
  if (feed && feed->legacy) {
    cells.number("spillover_loss_db", feed->legacy->spilloverDb);
    cells.number("amplitude_taper_db", feed->legacy->taperDb);
  } else {
    cells.null("spillover_loss_db");
    cells.null("amplitude_taper_db");
  }
}

// The budget, and the figures at each angular pattern's frequency.
void ResultsTable::writeBudget(ResultCells& cells, const StudyFeed* feedValues,
                               const FeedResults* feed) const {
  // In JSON the budget is a nested object; in CSV its members are ordinary columns on the same
  // line.
  cells.open("budget", '{');
  const std::array<double, 5> budget =
      feed ? std::array<double, 5>{feed->budget.spilloverEfficiency,
                                   feed->budget.illuminationEfficiency,
                                   feed->budget.phaseEfficiency,
                                   feed->budget.blockageEfficiency,
                                   feed->budget.apertureEfficiency}
           : std::array<double, 5>{kNoNumber, kNoNumber, kNoNumber, kNoNumber, kNoNumber};
  for (std::size_t i = 0; i < kFeedBudgetKeys.size(); ++i)
    cells.number(kFeedBudgetKeys[i], budget[i]);
  cells.open("frequencies", '[');
  // Each angular pattern of the feed; CSV has as many groups as the feed
  // with the most, empty past this feed's.
  std::size_t written = 0;
  const std::vector<Pattern>* patterns = feedValues ? &feedValues->patterns : nullptr;
  if (patterns) {
    for (const Pattern& pattern : *patterns) {
      if (pattern.kind != PatternKind::Angular) continue;
      cells.setSuffix("_" + std::to_string(written + 1));
      cells.open({}, '{');
      // The figures pair with the written-th angular pattern, matching the order in which the feed
      // results list their frequencies.
      const FrequencyFigures* figures = feed && written < feed->frequencies.size()
                                            ? &feed->frequencies[written]
                                            : nullptr;
      // The pattern's frequency is written even when there are no figures for it.
      cells.number(kFrequencyKeys[0], pattern.frequency.value);
      const BeamFigures& f = figures ? figures->figures : kNoFigures;
      const std::array<double, 7> values = {f.surfaceEfficiency, f.apertureEfficiency,
                                            f.gainDbi,           f.halfPowerBeamwidthDeg,
                                            f.firstNullDeg,      f.firstSidelobeDb,
                                            f.peakSidelobeDb};
      for (std::size_t i = 0; i < values.size(); ++i)
        cells.number(kFrequencyKeys[i + 1], values[i]);
      // Why a beam figure is empty, where visible space or the work's bound
      // says so.
      const std::vector<std::string> warnings = beamWarnings(pattern.frequency.value, f);
      if (warnings.empty()) {
        cells.null(kFrequencyKeys[8]);
      } else {
        // The cell holds only the first beam warning.
        cells.text(kFrequencyKeys[8], warnings.front());
      }
      cells.close('}');
      ++written;
    }
  }
  // Pads the CSV line with empty groups up to the count for the whole study. In the header there
  // are no patterns, so this loop writes every group's names. Example: with three groups and a
  // feed of one angular pattern, groups 2 and 3 become nine empty cells each.
  for (; written < frequencyColumns_; ++written) {
    cells.setSuffix("_" + std::to_string(written + 1));
    for (const std::string_view key : kFrequencyKeys) cells.csvOnlyNull(key);
  }
  // Cleared here so that the frequency_ghz written after the list does not carry the last group's
  // suffix.
  cells.setSuffix({});
  cells.close(']');
  // The frequency the feed's budget belongs to, after the older columns.
  if (feed && feed->budgetFrequencyGHz) {
    cells.number("frequency_ghz", *feed->budgetFrequencyGHz);
  } else {
    cells.null("frequency_ghz");
  }
  cells.close('}');
  // After every older column, so that readers of those keep working.
  cells.number("edge_taper_db", feed ? feed->budget.edgeTaperDb : kNoNumber);
  // All of the feed's warnings go in one cell, joined by a semicolon and a space.
  if (feed && !feed->warnings.empty()) {
    std::string text = feed->warnings.front();
    for (std::size_t i = 1; i < feed->warnings.size(); ++i)
      text += "; " + feed->warnings[i];
    cells.text("feed_warning", text);
  } else {
    cells.null("feed_warning");
  }
}

}  // namespace gregorian
