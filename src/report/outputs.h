#pragma once
// The outputs an option asks for besides the console, the log and the
// exports, each declared once: its option, how the usage and the help show
// it, where its value goes, the role its file has in refusals, the report
// that writes it, and whether a study of any kind takes it. The command
// line, the dialog's reports, the study's file plan and its refusals read
// the table. A new output is its Reporter, one member of OutputOptions and
// one row of kOutputs (outputs.cpp).

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "report/output_options.h"
#include "report/reporter.h"

namespace gregorian {

struct OutputRow {
  std::string_view option;  // "--json"
  std::string_view label;   // "--json FILE", as the help lists it
  std::string_view usage;   // "[--json FILE]", as the usage shows it
  std::string_view help;    // its lines, as the help wraps them
  // A named output: where its name goes; a flag: where it goes.
  std::optional<std::filesystem::path> OutputOptions::*name;
  bool OutputOptions::*flag;
  // What a refusal calls the output ("results file").
  std::string_view role;
  // A named output: one file (declared in a study's file plan as it is),
  // or a folder whose files each kind of study declares itself.
  bool folder;
  // Only a study the dialog runs writes it; other studies refuse it.
  bool dialogStudiesOnly;
  // The report that writes it in a dialog session; nothing for a flag.
  std::unique_ptr<Reporter> (*make)(const std::filesystem::path& path);
};

std::span<const OutputRow> outputRows();

}  // namespace gregorian
