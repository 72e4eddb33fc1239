#pragma once
// The command line's options, in one table: each option's name, how the
// usage and the help show it, its help, and for an output option where its
// value goes. The usage, the help and the parser read it; a new output
// option is one row here and one member of OutputOptions.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "report/output_options.h"

namespace gregorian {

enum class OptionScope {
  Output,  // a dialog's and a study's: what is written besides the log
  Alone,   // answers and ends: --help, --version
  Study,   // after "study" only
};

struct OptionRow {
  OptionScope scope;
  std::string_view name;   // "--plots"; empty for an argument
  std::string_view label;  // "--plots DIR", as the help lists it
  std::string_view usage;  // "[--plots DIR]", as the usage shows it
  std::string_view help;   // its lines, as the help wraps them
  // An output option's value: a name, or a flag.
  std::optional<std::filesystem::path> OutputOptions::*value;
  bool OutputOptions::*flag;
};

std::span<const OptionRow> optionRows();

// Two alternatives, one line each.
std::string usageText();

// What --help prints.
std::string helpText();

}  // namespace gregorian
