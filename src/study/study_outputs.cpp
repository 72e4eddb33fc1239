/*
 * Works out what a run of a study will do and which files it will write, then refuses the study
 * when two of those outputs are one file, or when an output is a protected file. studyKind picks
 * the run from "optimise" and the answer lines, and resultNames builds the result names from the
 * study file's stem and an optional shard. plannedOutputs turns the kind and the names into a
 * list. checkOutputNames compares that list, with the command-line extras, by normalised absolute
 * path and by file identity.
 */
#include "study/study_outputs.h"

#include <algorithm>
#include <system_error>

#include "io/output_file.h"
#include "io/shown_text.h"
#include "study/answer_lines.h"

namespace gregorian {

namespace {

// Matched case-sensitively, and only when something precedes it: "dish.toml" gives "dish", while
// ".toml" and "dish.TOML" stay whole.
constexpr std::string_view kStudyExtension = ".toml";

// An output as the checks compare it: its place in the filesystem by name,
// and by identity when it exists.
struct ComparedOutput {
  // Absolute and lexically normalised, so "out/../x.csv" and "x.csv" in one folder compare equal
  // even before either file exists.
  std::filesystem::path normal;
  // Set only when identityOfPath succeeds; the protected-file check skips outputs without it.
  std::optional<FileIdentity> identity;
  std::optional<Place> place;
  std::string shown;  // the name as the user gave it
  std::string what;
};

ComparedOutput compared(const std::filesystem::path& path, std::optional<Place> place,
                        std::string shown, std::string what) {
  ComparedOutput output;
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  // The relative path is kept when std::filesystem::absolute fails, so a name is still compared.
  output.normal = (error ? path : absolute).lexically_normal();
  FileIdentity identity;
  if (identityOfPath(path, identity)) output.identity = identity;
  output.place = place;
  output.shown = std::move(shown);
  output.what = std::move(what);
  return output;
}

bool sameFile(const ComparedOutput& a, const ComparedOutput& b) {
  if (a.normal == b.normal) return true;
  // Identity is compared only when both sides have one, which catches two different names of one
  // existing file.
  return a.identity && b.identity && *a.identity == *b.identity;
}

}  // namespace

StudyKind studyKind(const Study& study) {
  // "optimise" decides first; otherwise the study is a Dialog run when its answer lines hold no
  // refusal.
  if (study.optimise) return StudyKind::Optimum;
  return answerLines(study).refusal.empty() ? StudyKind::Dialog : StudyKind::Table;
}

std::string studyStem(const std::string& fileName) {
  const std::string name = std::filesystem::path(fileName).filename().string();
  if (name.size() > kStudyExtension.size() && name.ends_with(kStudyExtension))
    return name.substr(0, name.size() - kStudyExtension.size());
  return name;
}

ResultNames resultNames(const Study& study, const std::optional<Shard>& shard) {
  std::string stem = studyStem(study.fileName);
  std::string log = study.log.value;
  // With shard 2 of 4, stem "dish" and log "runs/dish.log" become "dish.2-of-4" and
  // "runs/dish.2-of-4.log".
  if (shard) {
    const std::string part =
        "." + std::to_string(shard->index) + "-of-" + std::to_string(shard->count);
    stem += part;
    const std::filesystem::path name(log);
    log = (name.parent_path() / (name.stem().string() + part + name.extension().string()))
              .string();
  }
  return {log, stem + ".csv", stem + ".jsonl", stem + ".optimum.json"};
}

std::vector<PlannedOutput> plannedOutputs(const Study& study, StudyKind kind,
                                          const ResultNames& names) {
  std::vector<PlannedOutput> outputs;
  // The log comes first in every kind, so it is the earlier side of any clash with the results.
  outputs.push_back({names.log, study.log.place, "the report log"});
  switch (kind) {
    case StudyKind::Dialog:
      for (const Design& design : study.designs) {
        for (const auto* exported : {&design.subTable, &design.subSpline,
                                     &design.mainTable, &design.mainSpline}) {
          if (exported->has_value()) {
            outputs.push_back({(*exported)->file.value, (*exported)->file.place,
                               "an export of the study"});
          }
        }
      }
      break;
    case StudyKind::Table:
      outputs.push_back({names.table, std::nullopt, "the results table"});
      outputs.push_back({names.rows, std::nullopt, "the results file"});
      break;
    case StudyKind::Optimum:
      outputs.push_back({names.optimum, std::nullopt, "the optimum's file"});
      break;
  }
  return outputs;
}

std::vector<StudyError> checkOutputNames(const Study& study,
                                         const std::filesystem::path& folder,
                                         const std::vector<PlannedOutput>& outputs,
                                         const std::vector<ExtraOutput>& extras,
                                         const std::vector<ProtectedFile>& kept) {
  std::vector<ComparedOutput> all;
  for (const PlannedOutput& output : outputs) {
    all.push_back(compared(folder / output.name, output.place, output.name, output.what));
  }
  for (const ExtraOutput& extra : extras) {
    all.push_back(compared(extra.path, std::nullopt, extra.path.string(), extra.what));
  }
  std::vector<StudyError> errors;
  const auto refuse = [&](const ComparedOutput& blamed, const std::string& other) {
    StudyError error;
    error.place = blamed.place.value_or(Place{});
    error.where = blamed.place ? where(study, *blamed.place) : shownName(study.fileName);
    error.what = "\"" + shownName(blamed.shown) + "\" is " + other;
    errors.push_back(std::move(error));
  };
  for (const ComparedOutput& output : all) {
    // Only existing outputs can match a protected file, which is known by identity alone.
    if (!output.identity) continue;
    const auto found = std::find_if(
        kept.begin(), kept.end(),
        [&](const ProtectedFile& file) { return file.identity == *output.identity; });
    if (found != kept.end()) refuse(output, found->what);
  }
  // Each later output reports at most its first earlier match: three outputs naming one file give
  // two errors, not three.
  for (std::size_t later = 1; later < all.size(); ++later) {
    for (std::size_t earlier = 0; earlier < later; ++earlier) {
      if (!sameFile(all[earlier], all[later])) continue;
      // The message stands at a name the user wrote in the study, and says
      // what the other one is.
      const bool laterPlaced = all[later].place.has_value();
      // The later output is blamed unless only the earlier one has a place, so a clash with a
      // command-line extra is reported at the study's own name.
      const ComparedOutput& blamed =
          laterPlaced || !all[earlier].place ? all[later] : all[earlier];
      const ComparedOutput& other = &blamed == &all[later] ? all[earlier] : all[later];
      refuse(blamed, "also " + other.what);
      break;
    }
  }
  return errors;
}

}  // namespace gregorian
