#pragma once
// The program's console dialog: start-up, the design loop and the optional
// sections of every design, on streams handed in so that a whole session,
// its failures included, runs inside a test.

#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>
#include <vector>

#include "accurate/efficiency_budget.h"
#include "dialog_method/efficiency.h"
#include "geometry/range.h"
#include "io/output_file.h"
#include "report/output_options.h"
#include "report/reporter.h"

namespace gregorian {

// Tables and exports hold at most this many rows unless a session sets
// another limit: one typed number must not commit the program to hours of
// output.
inline constexpr std::int32_t kMaxTableRows = 1000000;

struct DialogOptions {
  // Answers come from a person at a terminal: an answer that cannot be read
  // is asked again instead of ending the run.
  bool interactive = false;
  // The most rows a table or an export may have.
  std::int32_t maxTableRows = kMaxTableRows;
  // The answers were written in advance (a study's): a file name the dialog
  // refuses ends the run instead of being asked again, since the next line
  // answers another question.
  bool refusalEndsRun = false;
  // The files the program reads its answers from and writes its console and
  // its warnings to (the latter two only when they are regular files):
  // refused as file names, and never replaced by a picture, since writing
  // them would destroy the answers still to be read, the output or the
  // warnings.
  std::optional<FileIdentity> standardInput;
  std::optional<FileIdentity> standardOutput;
  std::optional<FileIdentity> standardError;
  // --plots, --json and --budget.
  OutputOptions outputs;
  // Reports besides the text and those the options ask for, owned by the
  // caller: each receives every result after them.
  std::vector<Reporter*> moreReports;
  // How the feeds and the sweeps' rows become feed models.
  FeedLaw feedLaw = dialogFeed;
  // The obstruction and surface error a study gives its budget: the dialog
  // has no question for them. No phase centre offset: such a feed is not
  // the dialog's.
  BudgetInputs budgetInputs;
};

// Runs a whole session. Relative file names are taken in workDir. Returns
// the exit status: 0 after the stop message, 2 after a fatal error, which is
// reported as one line on err; warnings go to err as well.
int runDialog(std::istream& in, std::ostream& out, std::ostream& err,
              const std::filesystem::path& workDir, const DialogOptions& options = {});

}  // namespace gregorian
