#pragma once
// What a run of a study does and the names of the results it writes beside
// the study file, known before anything is written (the run's file plan
// declares them).

#include <optional>
#include <string>

#include "study/study.h"
#include "study_runs/shard.h"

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

}  // namespace gregorian
