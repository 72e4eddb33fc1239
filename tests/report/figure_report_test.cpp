// The pictures' report through the session's file seam: its files in
// memory, without a folder.

#include "report/figure_report.h"

#include <gtest/gtest.h>

#include <string>

#include "support/memory_files.h"
#include "support/test_support.h"

namespace gregorian {
namespace {

TEST(FigureReportTest, WritesEachPictureAndThePageThroughTheSessionsFiles) {
  MemoryFiles files;
  FigureReport report("pics");
  report.start(files);
  EXPECT_EQ(files.folders, (std::set<std::string>{"pics"}));

  report.logText(" Effective f/D:         0.40000\n");
  report.design(designFor(36.0f, 120.0f, 12.0f, 0.4f).design);
  EXPECT_TRUE(files.pending.empty());
  for (const char* name :
       {"pics/01-design.svg", "pics/01-design.csv", "pics/index.html"}) {
    EXPECT_EQ(files.committed.count(name), 1u) << name;
  }
  EXPECT_NE(files.committed["pics/index.html"].find("Effective f/D:"), std::string::npos);
  EXPECT_NE(files.committed["pics/index.html"].find("01-design.svg"), std::string::npos);
}

// A run that fails in the middle of a table keeps the page of what was
// drawn; the table's half-written CSV never takes its name.
TEST(FigureReportTest, AFailureInATableKeepsThePageAndDropsThePartialPicture) {
  MemoryFiles files;
  FigureReport report("pics");
  report.start(files);
  SweepRequest request;
  request.range = makeSteppedRange(80.0f, 160.0f, 10.0f, kTableSlack);
  report.beginSweep(request);
  report.sweepRow({80.0f, -0.1f, -0.2f, -0.3f});
  EXPECT_EQ(files.pending.count("pics/01-sweep-beamwidth.csv"), 1u);
  report.finish(SessionEnd::Failed);
  EXPECT_EQ(files.committed.count("pics/index.html"), 1u);
  EXPECT_EQ(files.committed.count("pics/01-sweep-beamwidth.csv"), 0u);
}

// The angular picture reads its directivity from the table it draws, not
// from the last directivity block reported.
TEST(FigureReportTest, AnAngularTableCarriesItsOwnDirectivity) {
  MemoryFiles files;
  FigureReport report("pics");
  report.start(files);
  AngularPattern pattern;
  pattern.directivity.directivityDb = 46.69f;
  pattern.directivity.frequencyGHz = 12.0f;
  pattern.normalised = false;
  pattern.range = makeSteppedRange(0.0f, 1.0f, 0.5f, kTableSlack);
  report.beginAngularTable(pattern);
  for (const float angle : {0.0f, 0.5f, 1.0f}) report.angularRow({angle, 46.0f - angle});
  report.endAngularTable();
  EXPECT_NE(files.committed["pics/01-pattern-angular.svg"].find("46.69"),
            std::string::npos);
}

}  // namespace
}  // namespace gregorian
