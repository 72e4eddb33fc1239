/*
 * Decides a study's kind and its result names.
 */
#include "study_runs/study_outputs.h"

#include <filesystem>

#include "study/answer_lines.h"

namespace gregorian {

namespace {

constexpr std::string_view kStudyExtension = ".toml";

}  // namespace

StudyKind studyKind(const Study& study) {
  // optimise decides first; otherwise answers the dialog can take make a dialog run, and a refusal
  // makes a trade study.
  if (study.optimise) return StudyKind::Optimum;
  return answerLines(study).refusal.empty() ? StudyKind::Dialog : StudyKind::Table;
}

std::string studyStem(const std::string& fileName) {
  const std::string name = std::filesystem::path(fileName).filename().string();
  // The size test keeps a file named just ".toml" as its own stem rather than an empty one.
  if (name.size() > kStudyExtension.size() && name.ends_with(kStudyExtension))
    return name.substr(0, name.size() - kStudyExtension.size());
  return name;
}

ResultNames resultNames(const Study& study, const std::optional<Shard>& shard) {
  std::string stem = studyStem(study.fileName);
  std::string log = study.log.value;
  if (shard) {
    // Shard 2 of 5 of "a.toml" with log "out/run.log" gives a.2-of-5.csv and out/run.2-of-5.log.
    const std::string part =
        "." + std::to_string(shard->index) + "-of-" + std::to_string(shard->count);
    stem += part;
    const std::filesystem::path name(log);
    log = (name.parent_path() / (name.stem().string() + part + name.extension().string()))
              .string();
  }
  return {log, stem + ".csv", stem + ".jsonl", stem + ".optimum.json"};
}

}  // namespace gregorian
