#pragma once
// The files a study run reads and writes, declared for its file plan
// (io/file_plan.h) before anything is computed: the program's standard
// streams, the study file, every measured pattern, then what the kind of
// run writes: the dialog run's log, exports, --json file and pictures; a
// trade study's log, STEM.csv and STEM.jsonl (a shard's names) and its
// pictures; an optimum's log, STEM.optimum.json and its pictures. The names
// of the pictures' files and folders are made here, once, for the runs and
// for the plan.

#include <cstddef>
#include <string>
#include <string_view>

#include "io/file_plan.h"
#include "study_runs/study_context.h"
#include "study_runs/study_outputs.h"

namespace gregorian {

// The plan of a study's run of this kind; context.plan is not read.
FilePlan studyFilePlan(const StudyContext& context, StudyKind kind);

// "efficiency-design-1-feed-2": a trade study's picture of one feed's
// efficiencies, with .svg and .csv.
std::string efficiencyPictureStem(std::size_t design, std::size_t feed);
// "combination-3": the folder of a combination's pictures (detail = true).
std::string combinationFolderName(std::uint64_t combination);
// "design-1": the folder of an optimum design's pictures.
std::string optimumFolderName(std::size_t design);

}  // namespace gregorian
