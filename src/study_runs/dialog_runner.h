#pragma once
// A study of designs the dialog can take, run through the dialog itself, in
// the study's folder: its log and exports are the dialog's own.

#include <ostream>

#include "study_runs/study_context.h"

namespace gregorian {

// From a study that has passed every check; returns the exit status and
// writes the account on out.
int runDialogStudy(const StudyContext& context, std::ostream& out, std::ostream& err);

}  // namespace gregorian
