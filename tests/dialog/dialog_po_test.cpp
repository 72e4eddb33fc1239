// --po in the dialog: the antenna by physical optics after each angular
// pattern, the dialog's own numbers exactly as they are.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "accurate/ring_focus_example.h"
#include "physical_optics/figure_fields.h"
#include "physical_optics/physical_optics.h"
#include "support/added_lines.h"
#include "support/session_runner.h"

namespace gregorian {
namespace dialog_po_test {

// The ring-focus example (F 540, D 1800, Ds 180 mm, 120 degree feed angle,
// feed 110/12) with one angular pattern at the frequency given.
std::vector<std::string> ringFocusAt(const std::string& frequency) {
  return {"ring.log", "540", "1800", "180",    "-120", "n", "n",       "n",
          "n",        "n",   "y",    "110 12", "n",    "y", frequency, "3",
          "0,1,0.5",  "y",   "n",    "n",      "n",    "0", "0"};
}

// The core's own figures of the example at 12 GHz (tests/physical_optics
// holds them to tests/physical_optics/reference_po.py).
PoResult corePo12() {
  const BeamwidthFeed feed = ringFocusFeed();
  PoRequest request;
  request.frequencyGHz = 12.0;
  request.metresPerUnit = 0.001;
  return computePhysicalOptics(ringFocusDesign(), feed, request, {});
}

TEST(DialogPoTest, BlockAfterThePatternTheDialogsLinesAsTheyAre) {
  ScratchFolder plain;
  const SessionRun without = runSession(ringFocusAt("12"), plain);
  ScratchFolder po;
  SessionSetup setup;
  setup.options.outputs.po = true;
  const SessionRun with = runSession(ringFocusAt("12"), po, setup);
  ASSERT_EQ(with.status, 0) << with.err;
  EXPECT_EQ(with.err, without.err);

  const PoFigures f = corePo12().figures;
  // The peak sidelobe and the cross-polar peak to the block's digits.
  char peak[64];
  std::snprintf(peak, sizeof peak, " Peak sidelobe:       %9.2f dB", f.peak_sidelobe_db);
  char cross[64];
  std::snprintf(cross, sizeof cross, " Cross-polar peak:    %9.2f dB",
                f.cross_polar_peak_db);
  // The README's table of the example, which reference_po.py reproduces:
  // 45.65 dBi, GO 46.69, -1.04 dB, 0.8238/0.8228 deg, -13.70/-13.06 dB.
  const std::vector<std::string> expected = {
      "",
      " Physical optics (diffraction included):",
      " Gain (PO):               45.65 dBi",
      " Gain (accurate GO):      46.69 dBi",
      " PO - GO:                 -1.04 dB",
      " Half-power E plane:     0.8238 deg",
      " Half-power H plane:     0.8228 deg",
      " First sidelobe E:       -13.70 dB",
      " First sidelobe H:       -13.06 dB",
      peak,
      cross,
  };
  const std::vector<std::string> added = addedLines(with.log, without.log, "--po");
  EXPECT_EQ(added, expected);
  EXPECT_EQ(addedLines(with.console, without.console, "--po"), expected);
  // The block follows the pattern's last row.
  EXPECT_NE(with.log.find("      1.0000       -21.91\n\n Physical optics"),
            std::string::npos);
}

TEST(DialogPoTest, ResultsFileCarriesTheFiguresUnderPo) {
  ScratchFolder folder;
  SessionSetup setup;
  setup.options.outputs.po = true;
  setup.options.outputs.jsonFile = "results.jsonl";
  const SessionRun run = runSession(ringFocusAt("12"), folder, setup);
  ASSERT_EQ(run.status, 0) << run.err;
  const PoFigures f = corePo12().figures;
  std::ifstream in(folder.path() / "results.jsonl");
  std::vector<std::string> types;
  for (std::string line; std::getline(in, line);) {
    const nlohmann::ordered_json record = nlohmann::ordered_json::parse(line);
    types.push_back(record.at("type"));
    if (record.at("type") != "physical_optics") continue;
    const nlohmann::ordered_json& list = record.at("po");
    ASSERT_EQ(list.size(), 1u);
    const nlohmann::ordered_json& po = list[0];
    auto key = po.begin();
    for (const PoFigureField& field : kPoFigureFields) {
      ASSERT_NE(key, po.end());
      EXPECT_EQ(key.key(), field.key);
      EXPECT_NEAR(key.value().get<double>(), f.*field.value, 1e-12) << field.key;
      ++key;
    }
    ASSERT_NE(key, po.end());
    EXPECT_EQ(key.key(), "samples");
    EXPECT_EQ(key.value().at("main_reflector_nodes").get<int>(),
              f.samples.main_reflector_nodes);
    EXPECT_EQ(++key, po.end());
  }
  // One record, after its pattern's.
  ASSERT_EQ(std::count(types.begin(), types.end(), "physical_optics"), 1);
  const auto at = std::find(types.begin(), types.end(), "physical_optics");
  EXPECT_EQ(*(at - 1), "angular");
}

// What the core refuses (a subreflector of 1.2 wavelengths at 2 GHz; a
// sampling beyond a day of work at 20000 GHz) shows NaN in the block and
// null in the results file, with one line naming the value on standard
// error and in the results file; the dialog goes on.
TEST(DialogPoTest, RefusalsAreOneLineAndTheDialogGoesOn) {
  struct Case {
    const char* frequency;
    const char* refusal;
  };
  const Case kCases[] = {
      // 180 mm / (299.792458 mm / 2) = 1.20083 wavelengths.
      {"2",
       "physical optics at 2 GHz: subreflector of 1.20083 wavelengths, under 2: "
       "physical optics needs one of a few wavelengths"},
      {"20000",
       "physical optics at 20000 GHz: physical optics would take 3.84726e+14 kernel "
       "evaluations, more than a day of work: refused"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.frequency);
    ScratchFolder folder;
    SessionSetup setup;
    setup.options.outputs.po = true;
    setup.options.outputs.jsonFile = "results.jsonl";
    const SessionRun run = runSession(ringFocusAt(c.frequency), folder, setup);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("gregorian: warning: " + std::string(c.refusal) + "\n"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.log.find(" Gain (PO):                 NaN dBi"), std::string::npos);
    EXPECT_TRUE(run.console.ends_with("Stop - Program terminated.\n"));
    const std::string results = readFile(folder.path() / "results.jsonl");
    EXPECT_NE(results.find("{\"type\":\"warning\",\"text\":\"" + std::string(c.refusal) +
                           "\"}"),
              std::string::npos);
    EXPECT_NE(results.find("\"gain_dbi\":null"), std::string::npos);
  }
}

}  // namespace dialog_po_test
}  // namespace gregorian
