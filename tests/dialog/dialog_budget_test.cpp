// --budget in the dialog: the accurate budget and beam figures beside the
// dialog's own numbers, which stay exactly as they are.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/session_runner.h"

namespace gregorian {
namespace dialog_budget_test {

// The ring-focus example up to its first angular pattern: F 540, D 1800,
// Ds 180 mm, 120 degree feed angle, feed 110/12, 12 GHz.
const std::vector<std::string> kRingFocus = {
    "ring.log", "540", "1800", "180", "-120",    "n", "n", "n", "n", "n", "y", "110 12",
    "n",        "y",   "12",   "3",   "0,1,0.5", "y", "n", "n", "n", "0", "0"};

// The lines a budget adds to the log: those the same session without the
// option does not have.
std::vector<std::string> addedLines(const std::string& with, const std::string& without) {
  std::vector<std::string> added;
  std::istringstream a(with);
  std::istringstream b(without);
  std::string lineB;
  bool haveB = static_cast<bool>(std::getline(b, lineB));
  for (std::string lineA; std::getline(a, lineA);) {
    if (haveB && lineA == lineB) {
      haveB = static_cast<bool>(std::getline(b, lineB));
    } else {
      added.push_back(lineA);
    }
  }
  EXPECT_FALSE(haveB) << "a line of the session without --budget is missing: " << lineB;
  return added;
}

// Reference values: tests/accurate/reference_budget.py, an independent
// 30-digit calculation of this example (python3 tests/accurate/reference_budget.py).
TEST(DialogBudgetTest, BudgetBesideTheDialogsNumbersWhichStayAsTheyAre) {
  ScratchFolder plain;
  const SessionRun without = runSession(kRingFocus, plain);
  ScratchFolder budgeted;
  SessionSetup setup;
  setup.options.outputs.budget = true;
  const SessionRun with = runSession(kRingFocus, budgeted, setup);
  ASSERT_EQ(with.status, 0) << with.err;
  EXPECT_EQ(with.err, without.err);

  const std::vector<std::string> expected = {
      "",
      " Accurate budget (double precision, exact surfaces):",
      "                Efficiency        dB  Legacy dB  Difference",
      // 10 log10(0.972746110) = -0.119997 dB against the dialog's -0.120005:
      // a difference of -8e-6 dB, which the field shows as 0.0000.
      " Spillover:       0.972746   -0.1200     -0.120      0.0000",
      // 10 log10(0.936288612) = -0.285902 dB against the dialog's -0.287694.
      " Illumination:    0.936289   -0.2859     -0.288      0.0018",
      " Aperture:        0.910771   -0.4059     -0.408      0.0018",
      " Phase, blockage and surface efficiencies: 1 (not given in the dialog)",
      // 46.6897509 dBi; 0.79913 deg; 0.91356 deg; -14.0945 dB.
      " Gain (accurate):         46.69 dBi",
      " Half-power beamw.:      0.7991 deg",
      " First null:             0.9136 deg",
      " First sidelobe:         -14.09 dB",
      " Peak sidelobe:          -14.09 dB",
  };
  EXPECT_EQ(addedLines(with.log, without.log), expected);
  EXPECT_EQ(addedLines(with.console, without.console), expected);
}

TEST(DialogBudgetTest, ResultsFileHoldsTheBudgetInFullPrecision) {
  ScratchFolder folder;
  SessionSetup setup;
  setup.options.outputs.budget = true;
  setup.options.outputs.jsonFile = "results.jsonl";
  const SessionRun run = runSession(kRingFocus, folder, setup);
  ASSERT_EQ(run.status, 0) << run.err;
  std::ifstream in(folder.path() / "results.jsonl");
  int budgets = 0;
  for (std::string line; std::getline(in, line);) {
    const nlohmann::json record = nlohmann::json::parse(line);
    if (record.at("type") == "feed") {
      const nlohmann::json& b = record.at("budget");
      EXPECT_NEAR(b.at("spillover_efficiency").get<double>(), 0.97274611009442613, 1e-12);
      EXPECT_NEAR(b.at("illumination_efficiency").get<double>(), 0.936288612479489,
                  1e-12);
      EXPECT_EQ(b.at("phase_efficiency").get<double>(), 1.0);
      EXPECT_EQ(b.at("blockage_efficiency").get<double>(), 1.0);
      EXPECT_NEAR(b.at("aperture_efficiency").get<double>(), 0.91077110571513121, 1e-12);
      ++budgets;
    }
    if (record.at("type") == "directivity") {
      const nlohmann::json& b = record.at("budget");
      EXPECT_EQ(b.at("surface_efficiency").get<double>(), 1.0);
      EXPECT_NEAR(b.at("gain_dbi").get<double>(), 46.689750859693777, 1e-9);
      EXPECT_NEAR(b.at("half_power_beamwidth_deg").get<double>(), 0.799133697248867,
                  1e-9);
      EXPECT_NEAR(b.at("first_null_deg").get<double>(), 0.913562144986001, 1e-7);
      EXPECT_NEAR(b.at("first_sidelobe_db").get<double>(), -14.0944999301064, 1e-8);
      EXPECT_EQ(b.at("peak_sidelobe_db"), b.at("first_sidelobe_db"));
      ++budgets;
    }
  }
  EXPECT_EQ(budgets, 2);
}

// At a frequency where D/lambda is 1, the first null lies beyond the edge
// of visible space: no null or sidelobe, and a warning that says why, on
// standard error and in the results file (tests/accurate/beam_test.cpp checks
// the figures themselves).
TEST(DialogBudgetTest, FiguresBeyondVisibleSpaceAreWarnedOf) {
  std::vector<std::string> lines = kRingFocus;
  lines[14] = "0.16655";  // GHz: D/lambda = 0.99999
  ScratchFolder folder;
  SessionSetup setup;
  setup.options.outputs.budget = true;
  setup.options.outputs.jsonFile = "results.jsonl";
  const SessionRun run = runSession(lines, folder, setup);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string warning =
      "at 0.16655 GHz (D/lambda 1) the first null lies beyond the edge of visible "
      "space: no first null or sidelobe";
  EXPECT_EQ(run.err, "gregorian: warning: " + warning + "\n");
  EXPECT_NE(run.log.find(" First null:                NaN deg"), std::string::npos);
  EXPECT_NE(run.log.find(" Peak sidelobe:             NaN dB"), std::string::npos);
  EXPECT_NE(readFile(folder.path() / "results.jsonl")
                .find("{\"type\":\"warning\",\"text\":\"" + warning + "\"}"),
            std::string::npos);
}

// Without the option, nothing of the budget is computed or written.
TEST(DialogBudgetTest, WithoutTheOptionNoBudgetInTheResultsFile) {
  ScratchFolder folder;
  SessionSetup setup;
  setup.options.outputs.jsonFile = "results.jsonl";
  const SessionRun run = runSession(kRingFocus, folder, setup);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(readFile(folder.path() / "results.jsonl").find("budget"), std::string::npos);
}

// An impossible design or feed gives NaN figures, never a failure.
TEST(DialogBudgetTest, ImpossibleDesignsReportNaN) {
  std::vector<std::string> lines = kRingFocus;
  lines[3] = "2000";  // Ds > D
  ScratchFolder folder;
  SessionSetup setup;
  setup.options.outputs.budget = true;
  const SessionRun run = runSession(lines, folder, setup);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.log.find(" Spillover:            NaN"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find(" Gain (accurate):           NaN dBi"), std::string::npos);
}

}  // namespace dialog_budget_test
}  // namespace gregorian
