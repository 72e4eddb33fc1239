#pragma once
// A trade study: one row per combination and feed, on every core.

#include <ostream>

#include "study_runs/study_context.h"

namespace gregorian {

// From a study that has passed every check; returns the exit status and
// writes the account on out.
int runTableStudy(const StudyContext& context, std::ostream& out, std::ostream& err);

}  // namespace gregorian
