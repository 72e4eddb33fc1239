#pragma once
// What the command line asks for besides the console, the log and the
// exports: one struct, carried as it is from the options to the dialog and
// to the study's runs.

#include <filesystem>
#include <optional>

namespace gregorian {

struct OutputOptions {
  // --plots DIR: where the pictures of the session go; none when empty.
  std::optional<std::filesystem::path> plotsFolder;
  // --json FILE: the results for other programs; none when empty.
  std::optional<std::filesystem::path> jsonFile;
  // --budget: each feed's accurate budget, and the gain and beam at each
  // frequency, beside the dialog's own figures.
  bool budget = false;
  // --po: after each angular pattern, the designed antenna's figures by
  // physical optics at its frequency.
  bool po = false;
};

}  // namespace gregorian
