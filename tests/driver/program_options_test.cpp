/*
 * Checks how runProgram handles the command line. --version and --help print to the output and
 * exit 0, every other set of arguments gets the one usage line on the error stream with status 2,
 * and no arguments at all start the dialog. Each test goes through run, which feeds the same
 * scripted input and collects the status, output and error text in memory.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "driver/program.h"

namespace gregorian {
namespace {

// What one call of runProgram left behind: its return value and all text written to each of the
// two streams.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};

Outcome run(std::vector<const char*> arguments) {
  // The same two scripted answer lines serve every run; only a run that reaches the dialog reads
  // them, and with these it ends with status 0.
  std::istringstream in("/dev/null\n0\n");
  std::ostringstream out;
  std::ostringstream err;
  const int status = runProgram(arguments, in, out, err, {});
  return {status, out.str(), err.str()};
}

TEST(ProgramOptionsTest, VersionIsOneLine) {
  const Outcome o = run({"--version"});
  EXPECT_EQ(o.status, 0);
  // The exact text pins both the program name and the version number, so a new version number
  // breaks this test.
  EXPECT_EQ(o.out, "gregorian 1.1.0\n");
  EXPECT_EQ(o.err, "");
}

// The help says what a user needs before the first question: the order of
// the session, the conventions of the answers and files, scripted use and
// the exit statuses.
TEST(ProgramOptionsTest, HelpStatesTheSessionAndItsConventions) {
  const Outcome o = run({"--help"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.err, "");
  // rfind from position 0 matches only at the start, so the help must begin with the usage line,
  // not merely contain it.
  EXPECT_EQ(o.out.rfind("usage: gregorian", 0), 0u);
  for (const char* said :
       {"the full angle between the two directions at the",
        "in dB below the peak, typed as a positive",
        "minus the full feed subtended angle in degrees",
        "Lengths stay in the unit in which they are typed", "lowest of the 233 samples",
        "1.16 times the feed half angle",
        "Profile tables measure z from the vertex plane of the main reflector",
        "Spline objects measure z from the feed",
        "\"#\" is a number of points and the first column of",
        "takes a step, and its\n    first column is a diameter",
        "gregorian < answers.txt", "Exit status: 0", "2 after a failure"}) {
    // Each phrase is only searched for, so the help may be reworded around it; the phrase is
    // streamed into the failure message to show which one is gone.
    EXPECT_NE(o.out.find(said), std::string::npos) << said;
  }
}

// Anything else on the command line is refused before the dialog starts.
TEST(ProgramOptionsTest, UnknownOptionsGiveTheUsage) {
  // Covers unknown options, a short -h, stray positional arguments, missing or empty --plots and
  // --json values, repeated options, a bare --, and --help or --version combined with anything
  // else.
  for (const std::vector<const char*>& arguments :
       std::vector<std::vector<const char*>>{{"--bogus"},
                                             {"-h"},
                                             {"--help", "extra"},
                                             {"report.log"},
                                             {"--plots="},
                                             {"--plots", ""},
                                             {"--plots"},
                                             {"--plots", "a", "--plots", "b"},
                                             {"--help", "--version"},
                                             {"--version", "--plots", "pics"},
                                             {"--help", "--help"},
                                             {"--"},
                                             {"--plots", "pics", "--"},
                                             {"--json"},
                                             {"--json="},
                                             {"--json", "a.jsonl", "--json", "b.jsonl"},
                                             {"--help", "--json", "a.jsonl"},
                                             {"--budget", "--budget"},
                                             {"--version", "--budget"}}) {
    // Only the first argument is traced, so cases that share it, such as the several starting with
    // --help or --plots, cannot be told apart by the trace alone.
    SCOPED_TRACE(arguments[0]);
    const Outcome o = run(arguments);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(
        o.err,
        "usage: gregorian [--plots DIR] [--json FILE] [--budget] | --help | --version\n");
  }
}

TEST(ProgramOptionsTest, WithoutOptionsTheDialogRuns) {
  const Outcome o = run({});
  EXPECT_EQ(o.status, 0);
  // The closing message shows that the dialog ran to its end on the scripted answers.
  EXPECT_TRUE(o.out.ends_with("Stop - Program terminated.\n")) << o.out;
}

}  // namespace
}  // namespace gregorian
