// Files whose writes fail: the report log and the exports on a full device.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/reference_pass.h"

namespace gregorian {
namespace dialog_write_failure_test {

namespace fs = std::filesystem;

// A file whose writes fail (a full device) ends the run naming that file as
// soon as the failure shows: at the next wait for the log, when the export is
// closed for an export. The log keeps everything before.
TEST_F(DialogTest, WriteFailuresEndTheRunNamingTheFile) {
  struct Case {
    const char* label;
    std::vector<std::string> lines;
    std::size_t endsAt;  // the wait of the pass at which the run ends
    const char* err;
  };
  std::vector<std::string> bigExport = replaced(kTicraSubName, "/dev/full");
  bigExport[kTicraSubSweep] = "0 12 300";  // more than a file buffer holds
  const Case kCases[] = {
      {"report log", replaced(kLogName, "/dev/full"), kMachiningQ,
       "gregorian: cannot write the report log (/dev/full): No space left on device\n"},
      {"profile table", replaced(kTicraSubName, "/dev/full"), kTicraSubSweep,
       "gregorian: cannot write the export file (/dev/full): No space left on device\n"},
      {"profile table past a file buffer", bigExport, kTicraSubSweep,
       "gregorian: cannot write the export file (/dev/full): No space left on device\n"},
      {"spline object", replaced(kChampSubName, "/dev/full"), kChampSubSweep,
       "gregorian: cannot write the export file (/dev/full): No space left on device\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    const SessionRun s = runSession(c.lines, folder_, kAll, "report.log");
    EXPECT_EQ(s.status, 2);
    EXPECT_EQ(s.err, c.err);
    EXPECT_EQ(s.console, reference().consoleAtWait[c.endsAt]);
    if (c.lines[0] == "report.log") {
      EXPECT_EQ(s.log, reference().logAtWait[c.endsAt]);
    }
  }
}

// A log that fails in the middle of a table (its reader gone: a FIFO
// closed) ends the run there; the results file keeps the table's record
// with the rows before and "complete": false, a U-space table as an angular
// one.
TEST_F(DialogTest, ALogThatFailsInsideATableLeavesItsRecordIncomplete) {
  struct Case {
    const char* label;
    std::size_t rangeLine;
    const char* type;
  };
  const Case kCases[] = {{"U-space", kURange, "uspace"}, {"angular", kAngles, "angular"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    folder_.empty();
    std::ofstream input(folder_.path() / "input.txt");
    // 10001 rows: more than a pipe and a file buffer hold.
    for (const std::string& line : replaced(c.rangeLine, "0,100,0.01"))
      input << line << '\n';
    input.close();
    ASSERT_EQ(mkfifo((folder_.path() / "report.log").c_str(), 0600), 0);
    const fs::path errPath = folder_.path() / "stderr.txt";
    const Child child =
        start(folder_.path(), (folder_.path() / "input.txt").string(), "/dev/null",
              errPath, [] { signal(SIGPIPE, SIG_IGN); }, {"--json", "results.jsonl"});
    // The log up to the table and a little of it, then the reader goes.
    const int log = open((folder_.path() / "report.log").c_str(), O_RDONLY);
    ASSERT_GE(log, 0);
    const std::size_t wanted = reference().logAtWait[c.rangeLine].size() + 200;
    std::string read;
    char chunk[4096];
    for (ssize_t got = 1; read.size() < wanted && got > 0;) {
      got = ::read(log, chunk, sizeof chunk);
      if (got > 0) read.append(chunk, static_cast<std::size_t>(got));
    }
    close(log);
    int raw = 0;
    ASSERT_TRUE(waitFor(child.pid, std::chrono::seconds(60), raw));
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    EXPECT_EQ(readFile(errPath),
              "gregorian: cannot write the report log (report.log): Broken pipe\n");
    std::vector<nlohmann::json> records;
    std::istringstream lines(readFile(folder_.path() / "results.jsonl"));
    for (std::string line; std::getline(lines, line);)
      records.push_back(nlohmann::json::parse(line));
    ASSERT_GE(records.size(), 2u);
    const nlohmann::json& table = records[records.size() - 2];
    EXPECT_EQ(table.at("type"), c.type);
    EXPECT_EQ(table.at("complete"), false);
    EXPECT_GT(table.at("rows").size(), 0u);
    EXPECT_LT(table.at("rows").size(), 10001u);
    EXPECT_EQ(records.back().at("status"), 2);
  }
}

}  // namespace dialog_write_failure_test
}  // namespace gregorian
