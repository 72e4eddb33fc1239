#pragma once
// The command line, declared once and parsed into a plain struct.

#include <optional>
#include <span>
#include <string>

namespace gregorian {

struct ProgramOptions {
  enum class Action {
    Dialog,   // run the dialog with the options below
    Help,     // print the help and end
    Version,  // print the version and end
    Refused,  // print the usage on standard error and end with status 2
  };
  Action action = Action::Dialog;
  // What Help, Version or Refused print.
  std::string message;
  // --plots DIR: where the pictures of the session go.
  std::optional<std::string> plotsFolder;
  // --json FILE: the results for other programs.
  std::optional<std::string> jsonFile;
  // --budget: the accurate efficiency budget and beam figures.
  bool budget = false;
};

inline constexpr const char* kVersionText = "gregorian 1.1.0";
inline constexpr const char* kUsageText =
    "usage: gregorian [--plots DIR] [--json FILE] [--budget] | --help | --version";
// What --help prints.
extern const char* const kHelpText;

// The arguments after the program's name.
ProgramOptions parseProgramOptions(std::span<const char* const> arguments);

}  // namespace gregorian
