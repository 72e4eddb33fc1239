// What every report of a session can count on: started before the first
// question, flushed before every read, finished once at the end, whether the
// session completed or failed; and each result carrying what it needs.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "report/reporter.h"
#include "support/session_runner.h"

namespace gregorian {
namespace session_lifecycle_test {

// Records each lifecycle and result call as a string, so that the tests can check their order and
// count. Calls that are not overridden here leave no record.
class RecordingReport final : public Reporter {
 public:
  std::vector<std::string> events;

  void start(ReportFiles&) override { events.push_back("start"); }
  void flush() override { events.push_back("flush"); }
  void finish(SessionEnd end) override {
    events.push_back(end == SessionEnd::Completed ? "finish completed" : "finish failed");
  }
  void design(const GregorianDesign&) override { events.push_back("design"); }
  void beginAngularTable(const AngularPattern& p) override {
    // std::to_string prints a float with six decimals, which is why the test expects "12.000000".
    events.push_back("angular table at " + std::to_string(p.directivity.frequencyGHz) +
                     " GHz in " + std::string(p.directivity.unit.label));
  }
};

// Each entry answers one read. Because the first test expects exactly one wait per entry, adding
// or removing a question in the session means this list must change too.
const std::vector<std::string> kSession = {"lifecycle.log",
                                           "36",
                                           "120",
                                           "12",
                                           "0.4",
                                           "n",
                                           "n",
                                           "n",
                                           "n",
                                           "n",
                                           "y",
                                           "60 10",
                                           "n",
                                           "y",
                                           "12",
                                           "3",
                                           "0,1,0.5",
                                           "n",
                                           "n",
                                           "n",
                                           "n",
                                           "0",
                                           "0"};

TEST(SessionLifecycleTest, StartFlushBeforeEveryReadAndFinish) {
  ScratchFolder folder;
  RecordingReport report;
  SessionSetup setup;
  // This recording report is added to the reports that the session sets up itself.
  setup.options.moreReports = {&report};
  std::size_t waits = 0;
  // atWait runs each time the session waits for a line. A last event of "flush" shows that results
  // were flushed before the read.
  setup.atWait = [&](std::size_t) {
    ++waits;
    ASSERT_FALSE(report.events.empty());
    EXPECT_EQ(report.events.back(), "flush") << "results unflushed while waiting";
  };
  const SessionRun run = runSession(kSession, folder, setup);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(waits, kSession.size());
  ASSERT_FALSE(report.events.empty());
  EXPECT_EQ(report.events.front(), "start");
  EXPECT_EQ(report.events.back(), "finish completed");
  EXPECT_EQ(std::count(report.events.begin(), report.events.end(), "design"), 1);
  EXPECT_EQ(std::count(report.events.begin(), report.events.end(),
                       "angular table at 12.000000 GHz in mm"),
            1);
}

TEST(SessionLifecycleTest, AFailureFinishesEveryReportOnce) {
  ScratchFolder folder;
  RecordingReport report;
  SessionSetup setup;
  setup.options.moreReports = {&report};
  // Only the first five answers are supplied, so the session reaches end of input and must end
  // with status 2.
  setup.limit = 5;  // input ends after the f/D
  const SessionRun run = runSession(kSession, folder, setup);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(report.events.front(), "start");
  EXPECT_EQ(report.events.back(), "finish failed");
  // A failed session must still call finish, and only once.
  EXPECT_EQ(std::count(report.events.begin(), report.events.end(), "finish failed"), 1);
}

}  // namespace session_lifecycle_test
}  // namespace gregorian
