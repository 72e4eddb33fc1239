#pragma once
// The program's console dialog: start-up, the design loop and the optional
// sections of every design, on streams handed in so that a whole session,
// its failures included, runs inside a test.

#include <filesystem>
#include <istream>
#include <ostream>

namespace gregorian {

struct DialogOptions {
  // Answers come from a person at a terminal: an answer that cannot be read
  // is asked again instead of ending the run.
  bool interactive = false;
};

// Runs a whole session. Relative file names are taken in workDir. Returns
// the exit status: 0 after the stop message, 2 after a fatal error, which is
// reported as one line on err.
int runDialog(std::istream& in, std::ostream& out, std::ostream& err,
              const std::filesystem::path& workDir, const DialogOptions& options = {});

}  // namespace gregorian
