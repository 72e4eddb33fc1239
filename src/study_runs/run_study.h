#pragma once
// gregorian study FILE.toml: a study file read, checked and run to its
// results. Nothing is written before the whole study, its files and its
// outputs' names have been checked.

#include <ostream>

#include "dialog/dialog.h"
#include "report/output_options.h"
#include "study_runs/study_command.h"

namespace gregorian {

// Runs the study that command names, with the outputs asked for. streams gives the files
// the program was started with, which no output may replace. Returns the exit status: 0,
// or 2 after a refusal or a failure, reported as one line on err.
int runStudy(const StudyCommand& command, const OutputOptions& outputs, std::ostream& out,
             std::ostream& err, const DialogOptions& streams);

}  // namespace gregorian
