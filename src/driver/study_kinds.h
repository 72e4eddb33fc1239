#pragma once
// The three kinds of study run, each from a study that has passed every
// check. Each returns the exit status and writes its account on out.

#include <ostream>

#include "driver/study_context.h"

namespace gregorian {

// The dialog itself on the study's answers, in the study's folder.
int runDialogStudy(const StudyContext& context, std::ostream& out, std::ostream& err);

// One row per combination and feed, on every core.
int runTableStudy(const StudyContext& context, std::ostream& out, std::ostream& err);

// The best design within the free values.
int runOptimumStudy(const StudyContext& context, std::ostream& out, std::ostream& err);

}  // namespace gregorian
