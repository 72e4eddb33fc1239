/*
 * Tests the program's command line: --version, --help, refused arguments, the messages for values
 * --threads and --shard cannot take, how a study's file, overrides and options are parsed, and
 * that a bare command line runs the dialog. Each test except the parsing one goes through run(),
 * which captures the exit status, standard output and standard error. The parsing test calls
 * parseProgramOptions directly and inspects the ProgramOptions it returns.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/option_table.h"
#include "cli/options.h"
#include "cli/program.h"
#include "support/session_runner.h"

namespace gregorian {
namespace program_options_test {

// A session the program would run: one answer, then the end.
constexpr const char* kAnswers = "/dev/null\n0\n";

// Every run gets kAnswers as standard input, so a case that starts the dialog reads a log name and
// then 0, and ends, instead of waiting for input.
ProgramRun run(const std::vector<std::string>& arguments) {
  return runArguments(arguments, kAnswers);
}

TEST(ProgramOptionsTest, VersionIsOneLine) {
  // The version must be the whole of standard output, one line with its line end, and standard
  // error must stay empty.
  const ProgramRun o = run({"--version"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "gregorian 1.2.0\n");
  EXPECT_EQ(o.err, "");
}

// The help says what a user needs before the first question: the order of
// the session, the conventions of the answers and files, scripted use and
// the exit statuses.
TEST(ProgramOptionsTest, HelpStatesTheSessionAndItsConventions) {
  const ProgramRun o = run({"--help"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.err, "");
  // rfind with position 0 can only match at the start, so this checks that the help begins with
  // the usage followed by one blank line.
  EXPECT_EQ(o.out.rfind(usageText() + "\n\n", 0), 0u);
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
        "gregorian < answers.txt", "Exit status: 0", "2 after a failure",
        "log = \"ring_focus.log\"", "[[design.feed]]", "a study refused",
        "feed_angle = { from = 100, to = 160, step = 5 }",
        "optimise = \"aperture_efficiency\"", "STEM.optimum.json"}) {
    // Each phrase is only searched for, so its presence is tested but not its order; the streamed
    // phrase names the one that is missing.
    EXPECT_NE(o.out.find(said), std::string::npos) << said;
  }
}

// Anything else on the command line is refused before the dialog starts.
TEST(ProgramOptionsTest, UnknownOptionsGiveTheUsage) {
  // The cases cover a repeated option, --help or --version with anything else, an option with an
  // empty or missing value, a lone "--", options placed before "study", and "study" without its
  // file.
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"--bogus"},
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
           {"--version", "--budget"},
           {"study"},
           {"study", "a.toml", "--threads"},
           {"study", "a.toml", "--shard", "1/2", "--shard", "2/2"},
           {"study", "a.toml", "--threads", "2", "--threads", "2"},
           {"study", "a.toml", "--help"},
           {"--version", "study", "a.toml"},
           {"study", "a.toml", "--bogus"},
           {"--threads", "2", "study", "a.toml"},
           {"study", "a.toml", "--plots", "a", "--plots", "b"},
           {"study", "a.toml", "--"}}) {
    // The trace prints the argument list with any failure inside this loop, since every case
    // expects the same output.
    SCOPED_TRACE(testing::PrintToString(arguments));
    const ProgramRun o = run(arguments);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    // A refused command line writes only the two usage lines, one per form of the program, with
    // nothing on standard output.
    EXPECT_EQ(
        o.err,
        "usage: gregorian [--plots DIR] [--json FILE] [--budget] [--po] | --help | "
        "--version\n"
        "       gregorian study FILE.toml [KEY=VALUE ...] [--plots DIR] [--json FILE] "
        "[--budget] [--po] [--threads N] [--shard K/N]\n");
  }
}

// A value --threads or --shard cannot take is said on a line of its own
// before the usage.
TEST(ProgramOptionsTest, RefusedThreadAndShardValuesAreSaid) {
  struct Case {
    std::vector<std::string> arguments;
    const char* said;
  };
  // 0 and 1025 lie just outside 1 to 1024, "+2" and "2.5" are not plain whole numbers, and the
  // escape sequence must come back written as \x1b, not as raw bytes. For shards, 3/2 has K above
  // N, 0/2 has K below 1, and 1/2/3 has one part too many.
  const Case kCases[] = {
      {{"study", "a.toml", "--threads", "0"},
       "--threads takes a whole number from 1 to 1024, not \"0\""},
      {{"study", "a.toml", "--threads", "1025"},
       "--threads takes a whole number from 1 to 1024, not \"1025\""},
      {{"study", "a.toml", "--threads", "+2"},
       "--threads takes a whole number from 1 to 1024, not \"+2\""},
      {{"study", "a.toml", "--threads", "2.5"},
       "--threads takes a whole number from 1 to 1024, not \"2.5\""},
      {{"study", "a.toml", "--threads", "\x1b[2J"},
       "--threads takes a whole number from 1 to 1024, not \"\\x1b[2J\""},
      {{"study", "a.toml", "--shard", "3/2"},
       "--shard takes K/N, whole numbers with 1 <= K <= N, not \"3/2\""},
      {{"study", "a.toml", "--shard", "0/2"},
       "--shard takes K/N, whole numbers with 1 <= K <= N, not \"0/2\""},
      {{"study", "a.toml", "--shard", "1/2/3"},
       "--shard takes K/N, whole numbers with 1 <= K <= N, not \"1/2/3\""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const ProgramRun o = run(c.arguments);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    // The reason comes first, prefixed by the program's name, then the same usage as for any other
    // refused command line.
    EXPECT_EQ(
        o.err,
        "gregorian: " + std::string(c.said) +
            "\n"
            "usage: gregorian [--plots DIR] [--json FILE] [--budget] [--po] | --help | "
            "--version\n"
            "       gregorian study FILE.toml [KEY=VALUE ...] [--plots DIR] [--json "
            "FILE] [--budget] [--po] [--threads N] [--shard K/N]\n");
  }
}

// The study's file, its overrides in order and its options, wherever the
// options stand among the overrides.
TEST(ProgramOptionsTest, StudyTakesItsFileOverridesAndOptions) {
  // The options stand between the two overrides. The overrides must come back in the order typed,
  // with every option and its value taken out.
  const std::vector<const char*> arguments = {
      "study", "a.toml",  "level=10", "--threads",
      "3",     "--shard", "2/5",      "--plots",
      "pics",  "--json",  "r.jsonl",  "design.1.feed_angle=[100,110]"};
  const ProgramOptions options = parseProgramOptions(arguments);
  ASSERT_EQ(options.action, ProgramOptions::Action::Study);
  EXPECT_EQ(options.study.file, "a.toml");
  EXPECT_EQ(options.study.overrides,
            (std::vector<std::string>{"level=10", "design.1.feed_angle=[100,110]"}));
  EXPECT_EQ(options.study.threads, 3u);
  ASSERT_TRUE(options.study.shard.has_value());
  EXPECT_EQ(options.study.shard->index, 2u);
  EXPECT_EQ(options.study.shard->count, 5u);
  EXPECT_EQ(options.outputs.plotsFolder, "pics");
  EXPECT_EQ(options.outputs.jsonFile, "r.jsonl");

  // Without options, threads stays 0, no shard is set and there are no overrides.
  const ProgramOptions bare =
      parseProgramOptions(std::vector<const char*>{"study", "b.toml"});
  EXPECT_EQ(bare.study.threads, 0u);
  EXPECT_FALSE(bare.study.shard.has_value());
  EXPECT_TRUE(bare.study.overrides.empty());
}

TEST(ProgramOptionsTest, WithoutOptionsTheDialogRuns) {
  // With no arguments the dialog reads kAnswers, ends at the focal length 0 and exits with status
  // 0.
  const ProgramRun o = run({});
  EXPECT_EQ(o.status, 0);
  EXPECT_TRUE(o.out.ends_with("Stop - Program terminated.\n")) << o.out;
}

}  // namespace program_options_test
}  // namespace gregorian
