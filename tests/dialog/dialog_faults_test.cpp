// Faults a careless script or a hostile user brings: a failing input stream,
// ranges of more rows than a table may have, names that are the program's own
// input or output or hold a NUL, names that reach a message, a log that is
// lost while the program waits.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <ios>
#include <string>
#include <system_error>
#include <vector>

#include "io/output_file.h"
#include "support/reference_pass.h"

namespace gregorian {
namespace dialog_faults_test {

namespace fs = std::filesystem;

const std::string kStdin = " (standard input)";

// The input stream failing while the program waits at a prompt (as a
// terminal that went away does) ends the run like any fatal error.
TEST_F(DialogTest, AFailingInputStreamEndsTheRunKeepingTheLog) {
  struct Case {
    const char* label;
    std::size_t line;
    std::string what;
  };
  const Case kCases[] = {
      {"at the log name", kLogName, "report log name"},
      {"at a real", kFocal, "focal length"},
      {"at a yes/no answer", kMachiningQ, "yes/no answer"},
      {"at an export name", kTicraSubName, "export file name"},
      {"at a unit", kChampSubUnit, "length unit"},
      {"inside the sweep", kSweepRange, "sweep range"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    SessionSetup setup;
    setup.logName = "report.log";
    setup.atWait = [&](std::size_t k) {
      if (k == c.line) {
        throw std::ios_base::failure("read error",
                                     std::error_code(EIO, std::generic_category()));
      }
    };
    const SessionRun s = runSession(kPass, folder_, setup);
    expectEndedAt(
        s, c.line,
        "gregorian: cannot read the " + c.what + kStdin + ": Input/output error\n");
  }
}

// More rows than a table may have are refused and the range asked again; a
// spline object holds at most 999 nodes. The session's results are those of
// the reference pass.
TEST_F(DialogTest, EveryTableAndExportRefusesMoreRowsThanTheLimit) {
  const std::string tooMany = " Too many points: at most 1000000 per table\n";
  const std::string tooManyNodes = " Too many nodes: a spline object holds at most 999\n";
  const std::string diameters = " Enter diameter  start,stop,# ";
  struct Case {
    const char* label;
    std::size_t line;
    const char* typed;
    std::string repeated;  // console text the refusal adds at that prompt
  };
  const Case kCases[] = {
      {"machining table of 2e9 rows", kMachiningRange, "0 2e9 1",
       tooMany + " Enter diameter  start,stop,step "},
      {"machining count beyond 32 bits", kMachiningRange, "0 1e38 1",
       tooMany + " Enter diameter  start,stop,step "},
      {"machining table of 1000001 rows", kMachiningRange, "0 1000000 1",
       tooMany + " Enter diameter  start,stop,step "},
      {"profile table of 2147483647 points", kTicraSubSweep, "0 12 2147483647",
       tooMany + diameters},
      {"profile table of 1000001 points", kTicraSubSweep, "0 12 1000001",
       tooMany + diameters},
      {"spline object of 5000 nodes", kChampSubSweep, "0 12 5000",
       tooManyNodes + diameters},
      {"spline object of 1000 nodes", kChampMainSweep, "12 120 1000",
       tooManyNodes + diameters},
      {"U range 0 1 1e-9", kURange, "0 1 1e-9",
       tooMany + " Enter U (sin(theta)*dia/wavel)  start,stop,step "},
      {"U count beyond 32 bits", kURange, "0 1e38 1",
       tooMany + " Enter U (sin(theta)*dia/wavel)  start,stop,step "},
      {"angular table of 2e6 rows", kAngles, "0 2e6 1",
       tooMany + " Enter angle  start,stop,step "},
      {"sweep of 1e38 rows", kSweepRange, "100 1e38 1",
       tooMany + " Enter feed beamwidth  start, stop, step "},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    const SessionRun s = runSession(insertedBefore(c.line, c.typed), folder_);
    expectReferenceResults(s, c.line, c.repeated);
  }
}

// Counts that are not finite, zero or negative keep their heading-only
// tables; a table within the limit is written whole.
TEST_F(DialogTest, TheRowLimitIsASettingOfTheSession) {
  SessionSetup setup;
  setup.options.maxTableRows = 3;
  // 12/4 + 1.3 gives 4 machining rows: refused; 12/6 + 1.3 gives 3.
  std::vector<std::string> lines = insertedBefore(kMachiningRange, "0,12,4");
  lines[kMachiningRange + 1] = "0,12,6";
  const SessionRun s = runSession(lines, folder_, setup);
  EXPECT_EQ(s.status, 0);
  EXPECT_NE(s.console.find(" Enter diameter  start,stop,step  Too many points: at most "
                           "      3 per table\n Enter diameter  start,stop,step \n"
                           " Subreflector dimensions\n"),
            std::string::npos)
      << s.console;
  EXPECT_NE(s.log.find("   Diameter   Depth   \n"
                       "     0.000    0.578\n"
                       "     6.000    1.635\n"
                       "    12.000    0.953\n\n"),
            std::string::npos)
      << s.log;
  // The profile table of 3 points, the U-space and angular tables of 3 rows
  // and the sweep of 3 rows are within the limit.
  EXPECT_EQ(s.console.find("Too many points", s.console.find("Subreflector dimensions")),
            std::string::npos);
}

// Writing the file the answers come from would destroy the answers still to
// be read; writing the file the console goes to, the output; writing the
// file of standard error, the warnings still to come. Either is
// refused, under any of its names, and asked again.
TEST_F(DialogTest, TheProgramsOwnInputAndOutputAreRefusedAsNames) {
  ScratchFolder streams;
  const fs::path input = streams.path() / "answers.txt";
  const fs::path output = streams.path() / "console.txt";
  const fs::path error = streams.path() / "warnings.txt";
  std::ofstream(input) << "the answers\n";
  std::ofstream(output) << "the console\n";
  std::ofstream(error) << "the warnings\n";
  fs::create_symlink(input, streams.path() / "link.txt");
  SessionSetup setup;
  FileIdentity identity;
  ASSERT_TRUE(identityOfPath(input, identity));
  setup.options.standardInput = identity;
  ASSERT_TRUE(identityOfPath(output, identity));
  setup.options.standardOutput = identity;
  ASSERT_TRUE(identityOfPath(error, identity));
  setup.options.standardError = identity;

  const std::string inputRefused =
      " That file is the program's input; choose another name.\n";
  const std::string outputRefused =
      " That file is the program's output; choose another name.\n";
  const std::string errorRefused =
      " That file is the program's error output; choose another name.\n";
  struct Case {
    const char* label;
    std::size_t line;
    std::string typed;
    std::string refusal;
  };
  const Case kCases[] = {
      {"input as the log", kLogName, input.string(), inputRefused},
      {"input as an export", kTicraSubName, input.string(), inputRefused},
      {"input through a link", kChampSubName, (streams.path() / "link.txt").string(),
       inputRefused},
      {"output as an export", kChampMainName, output.string(), outputRefused},
      {"error output as the log", kLogName, error.string(), errorRefused},
      {"error output as an export", kTicraSubName, error.string(), errorRefused},
  };
  const SessionRun& ref = reference();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    setup.logName = "report.log";
    const SessionRun s = runSession(insertedBefore(c.line, c.typed), folder_, setup);
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.log, ref.log);
    const std::size_t at = ref.consoleAtWait[c.line].size();
    EXPECT_EQ(s.console, ref.console.substr(0, at) + c.refusal + " Enter output file " +
                             ref.console.substr(at));
    EXPECT_EQ(readFile(input), "the answers\n");
    EXPECT_EQ(readFile(output), "the console\n");
    EXPECT_EQ(readFile(error), "the warnings\n");
  }
}

// A NUL inside a typed name would silently name a shorter file.
TEST_F(DialogTest, NamesHoldingANulAreRefused) {
  const std::string refusal =
      " A file name cannot hold a NUL character; choose another name.\n Enter output "
      "file ";
  for (const std::size_t line : {kLogName, kTicraSubName}) {
    SCOPED_TRACE(line);
    const std::string name = line == kLogName ? "report.log" : "sub.tab";
    const SessionRun s = runSession(insertedBefore(line, std::string("sub\0.tab", 8)),
                                    folder_, kAll, "report.log");
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.log, reference().log);
    const std::size_t at = reference().consoleAtWait[line].size();
    EXPECT_EQ(s.console, reference().console.substr(0, at) + refusal +
                             reference().console.substr(at));
    EXPECT_FALSE(fs::exists(folder_.path() / "sub"));
  }
}

// A name in a message is shown as typed tokens are: control bytes, C1
// controls and bytes that are no UTF-8 escaped, a long name shortened between
// characters.
TEST_F(DialogTest, NamesInMessagesAreEscapedAndShortened) {
  struct Case {
    const char* label;
    std::string name;
    std::string shown;
  };
  std::string letters;  // 'ě', whose second byte is the CSI byte
  for (int i = 0; i < 2100; ++i) letters += "\xc4\x9b";
  const Case kCases[] = {
      {"C0 escape", "\x1b[2J" + std::string(4097, 'x'),
       "\\x1b[2J" + std::string(76, 'x') + "..."},
      {"C1 controls, then letters cut whole", "\x9b\xc2\x9b" + letters,
       "\\x9b\\xc2\\x9b" + letters.substr(0, 76) + "..."},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    const SessionRun s =
        runSession(replaced(kTicraSubName, c.name), folder_, kAll, "report.log");
    expectEndedAt(s, kTicraSubName,
                  "gregorian: cannot create the export file (" + c.shown +
                      "): File name too long\n");
  }
}

// The log's name must lead to the open log at every wait and at the end; a
// log whose folder went away would take every result with it.
TEST_F(DialogTest, LosingTheLogEndsTheRunNamingIt) {
  struct Case {
    const char* label;
    std::size_t at;  // the wait during which the log is lost
    bool replace;    // another file takes the name
  };
  const Case kCases[] = {
      {"folder removed at the machining question", kMachiningQ, false},
      {"log replaced at the feed question", kFeedQ, true},
      {"folder removed at the last answer", kNextFocal, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    std::vector<std::string> lines = replaced(kLogName, "logs/report.log");
    SessionSetup setup;
    setup.atWait = [&](std::size_t k) {
      const fs::path logs = folder_.path() / "logs";
      if (k == kLogName) fs::create_directory(logs);
      if (k != c.at) return;
      if (c.replace) {
        fs::rename(logs / "report.log", folder_.path() / "kept.log");
        std::ofstream(logs / "report.log") << "another file\n";
      } else {
        fs::rename(logs, folder_.path() / "kept");
      }
    };
    const SessionRun s = runSession(lines, folder_, setup);
    EXPECT_EQ(s.status, 2);
    EXPECT_EQ(s.err,
              "gregorian: lost the report log (logs/report.log): its file was removed or "
              "replaced\n");
    // Noticed before the next answer is read, or at the end.
    const std::size_t next = c.at + 1;
    if (next < reference().consoleAtWait.size()) {
      EXPECT_EQ(s.console, reference().consoleAtWait[next]);
    } else {
      EXPECT_EQ(s.console,
                reference().console.substr(
                    0, reference().console.size() -
                           std::string("Stop - Program terminated.\n").size()));
    }
  }
}

}  // namespace dialog_faults_test
}  // namespace gregorian
