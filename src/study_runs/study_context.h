#pragma once
// A checked study on its way to its results, as each kind of run receives
// it.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "dialog/dialog.h"
#include "io/file_plan.h"
#include "io/session_files.h"
#include "report/output_options.h"
#include "study/study.h"
#include "study_runs/study_command.h"
#include "study_runs/study_outputs.h"

namespace gregorian {

struct StudyContext {
  // Its fileName is the study file's name in folder.
  Study study;
  // Where the study file lies: its relative names are taken there.
  std::filesystem::path folder;
  StudyCommand command;
  ResultNames names;
  // --plots, --json and --budget, their names taken in the current folder
  // (the budget: beside the dialog's numbers in what the dialog writes; a
  // trade study's rows always hold it).
  OutputOptions outputs;
  // The same as typed, as the account and the refusals show them.
  OutputOptions typed;
  // The files the program was started with.
  DialogOptions streams;
  // Whether standard error shows a progress bar.
  bool progress = false;
  // Every file the run reads and writes, checked before it computes; the
  // account lists its outputs.
  FilePlan plan;

  // The files the program was started with, which no result may replace.
  StandardFiles standardFiles() const {
    return {streams.standardInput, streams.standardOutput, streams.standardError};
  }
};

// One line of the account on standard output, or of a message on standard
// error, through the record writer.
void writeAccountLine(std::ostream& stream, std::string_view text);

// Writes "wrote A, B, C" for the files of a run.
void writeWrote(std::ostream& out, const std::vector<std::string>& shownNames);

}  // namespace gregorian
