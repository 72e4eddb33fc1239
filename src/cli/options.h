#pragma once
// The command line, declared once and parsed into a plain struct.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "report/output_options.h"
#include "study_runs/study_command.h"
#include "version.h"

namespace gregorian {

// The most threads --threads accepts: more than any machine's cores, and few
// enough that a typing slip does not start a million threads.
inline constexpr std::uint32_t kMaxThreads = 1024;

struct ProgramOptions {
  enum class Action {
    Dialog,   // run the dialog with the options below
    Study,    // run the study below with the options below
    Help,     // print the help and end
    Version,  // print the version and end
    Refused,  // print the usage on standard error and end with status 2
  };
  Action action = Action::Dialog;
  // What Help, Version or Refused print.
  std::string message;
  // --plots, --json and --budget.
  OutputOptions outputs;
  StudyCommand study;
};

// The arguments after the program's name.
ProgramOptions parseProgramOptions(std::span<const char* const> arguments);

}  // namespace gregorian
