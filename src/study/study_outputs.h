#pragma once
// What a run of a study does and the files it writes, known before anything
// is written so that a clash of names refuses the study instead of
// destroying a file.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "study/shard.h"
#include "study/study.h"
#include "study/study_files.h"

namespace gregorian {

enum class StudyKind {
  // Every design as the dialog takes it: the dialog itself runs the study.
  Dialog,
  // One row of results per combination and feed.
  Table,
  // The best design within the free values.
  Optimum,
};

StudyKind studyKind(const Study& study);

// The study file's name without ".toml": results are STEM.csv and so on.
std::string studyStem(const std::string& fileName);

// The names of the files beside the study file; a shard's carry ".K-of-N"
// after the stem (the log's before its extension), so that the parts of
// one study never clash.
struct ResultNames {
  std::string log;      // the study's log
  std::string table;    // STEM.csv
  std::string rows;     // STEM.jsonl
  std::string optimum;  // STEM.optimum.json
};
ResultNames resultNames(const Study& study, const std::optional<Shard>& shard);

// A file the run will write: its name as the study gives it (relative to the
// study's folder), where it was named (no place for the results) and what
// it is in a message ("the results table").
struct PlannedOutput {
  std::string name;
  std::optional<Place> place;
  std::string what;
};

// The files a run of kind writes: the log, the exports (a study the dialog
// runs) and the results.
std::vector<PlannedOutput> plannedOutputs(const Study& study, StudyKind kind,
                                          const ResultNames& names);

// Outputs that are one file, by name or, for files that exist, by identity:
// one error at the place of the later of each pair, or of the one that has
// a place. Outputs' names are taken in folder; extra outputs (named on the
// command line, with their paths absolute or relative to the current
// folder) come after the study's own. An output that is a protected file
// (by identity) is refused too.
struct ExtraOutput {
  std::filesystem::path path;
  std::string what;  // "the results file of --json"
};
std::vector<StudyError> checkOutputNames(const Study& study,
                                         const std::filesystem::path& folder,
                                         const std::vector<PlannedOutput>& outputs,
                                         const std::vector<ExtraOutput>& extras,
                                         const std::vector<ProtectedFile>& kept);

}  // namespace gregorian
