#pragma once
// A study with free values: the best design within their bounds.

#include <ostream>

#include "study_runs/study_context.h"

namespace gregorian {

// From a study that has passed every check; returns the exit status and
// writes the account on out.
int runOptimumStudy(const StudyContext& context, std::ostream& out, std::ostream& err);

}  // namespace gregorian
