// Files whose writes fail: the report log and the exports on a full device.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/reference_pass.h"

namespace gregorian {
namespace dialog_write_failure_test {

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

}  // namespace dialog_write_failure_test
}  // namespace gregorian
