// --budget in the dialog: the accurate budget and beam figures beside the
// dialog's own numbers, which stay exactly as they are.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/added_lines.h"
#include "support/session_runner.h"

namespace gregorian {
namespace dialog_budget_test {

// The ring-focus example up to its first angular pattern: F 540, D 1800,
// Ds 180 mm, 120 degree feed angle, feed 110/12, 12 GHz.
const std::vector<std::string> kRingFocus = {
    "ring.log", "540", "1800", "180", "-120",    "n", "n", "n", "n", "n", "y", "110 12",
    "n",        "y",   "12",   "3",   "0,1,0.5", "y", "n", "n", "n", "0", "0"};

constexpr const char* kOpticsAt12 =
    "at 12 GHz the subreflector is 7.2 and the main reflector 72 wavelengths across, "
    "under about 10: geometric optics leaves out their diffraction, and the budget's "
    "gain and beam are only its estimate";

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
  // The subreflector is 180 mm / 24.98 mm = 7.2 wavelengths across.
  EXPECT_EQ(with.err, without.err + "gregorian: warning: " + kOpticsAt12 + "\n");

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
      // 20 P log10 cos(30 degrees) with P = 11.5227118 (the law's own
      // exponent in double).
      " Edge taper:         14.40 dB below the peak at the subreflector edge",
      " Phase, blockage and surface efficiencies: 1 (not given in the dialog)",
      // 46.6897509 dBi; 0.79913 deg; 0.91356 deg; -14.0945 dB.
      " Gain (accurate):         46.69 dBi",
      " Half-power beamw.:      0.7991 deg",
      " First null:             0.9136 deg",
      " First sidelobe:         -14.09 dB",
      " Peak sidelobe:          -14.09 dB",
  };
  EXPECT_EQ(addedLines(with.log, without.log, "--budget"), expected);
  EXPECT_EQ(addedLines(with.console, without.console, "--budget"), expected);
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
      // 20 P log10 cos(30 degrees), P = 11.5227118: the edge at 60 degrees.
      EXPECT_NEAR(record.at("edge_taper_db").get<double>(), 14.3963278875875, 1e-9);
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
  EXPECT_EQ(run.err,
            "gregorian: warning: " + warning +
                "\ngregorian: warning: at 0.16655 GHz the subreflector is 0.1 and "
                "the main reflector 1 wavelengths across, under about 10: "
                "geometric optics leaves out their diffraction, and the budget's "
                "gain and beam are only its estimate\n");
  EXPECT_NE(run.log.find(" First null:                NaN deg"), std::string::npos);
  EXPECT_NE(run.log.find(" Peak sidelobe:             NaN dB"), std::string::npos);
  EXPECT_NE(readFile(folder.path() / "results.jsonl")
                .find("{\"type\":\"warning\",\"text\":\"" + warning + "\"}"),
            std::string::npos);
}

// Where geometric optics stops is said once per design and frequency, on
// standard error, in the results file and on the pictures of the patterns
// at that frequency: two designs, two feeds and three patterns at 12 GHz, one
// at 60 GHz (a subreflector of 36 wavelengths) give two warnings.
TEST(DialogBudgetTest, SmallReflectorsAreWarnedOfOncePerDesignAndFrequency) {
  const std::vector<std::string> pattern12 = {"y", "12", "3", "0,1,0.5", "n"};
  const std::vector<std::string> pattern60 = {"y", "60", "3", "0,1,0.5", "n"};
  std::vector<std::string> lines = {"ring.log", "540", "1800"};
  for (int design = 0; design < 2; ++design) {
    for (const char* answer :
         {"180", "-120", "n", "n", "n", "n", "n", "y", "110 12", "n"})
      lines.emplace_back(answer);
    lines.insert(lines.end(), pattern12.begin(), pattern12.end());
    lines.insert(lines.end(), pattern60.begin(), pattern60.end());
    lines.insert(lines.end(), pattern12.begin(), pattern12.end());
    for (const char* answer : {"n", "y", "120 10", "n"}) lines.emplace_back(answer);
    lines.insert(lines.end(), pattern12.begin(), pattern12.end());
    for (const char* answer : {"n", "n", "n"}) lines.emplace_back(answer);
  }
  for (const char* answer : {"0", "0"}) lines.emplace_back(answer);
  ScratchFolder folder;
  SessionSetup setup;
  setup.options.outputs.budget = true;
  setup.options.outputs.jsonFile = "results.jsonl";
  setup.options.outputs.plotsFolder = "pictures";
  const SessionRun run = runSession(lines, folder, setup);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string line = std::string("gregorian: warning: ") + kOpticsAt12 + "\n";
  EXPECT_EQ(run.err, line + line);
  const std::string results = readFile(folder.path() / "results.jsonl");
  const std::string record =
      std::string("{\"type\":\"warning\",\"text\":\"") + kOpticsAt12 + "\"}";
  const std::size_t first = results.find(record);
  ASSERT_NE(first, std::string::npos);
  const std::size_t second = results.find(record, first + 1);
  ASSERT_NE(second, std::string::npos);
  EXPECT_EQ(results.find(record, second + 1), std::string::npos);
  // Each picture of a 12 GHz pattern says it; none of a 60 GHz one.
  int said = 0;
  int silent = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(folder.path() / "pictures")) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".svg" || name.find("angular") == std::string::npos)
      continue;
    const bool warned =
        readFile(entry.path()).find("Warning: at 12 GHz the subreflector is 7.2 and") !=
        std::string::npos;
    (warned ? said : silent) += 1;
  }
  EXPECT_EQ(said, 6);
  EXPECT_EQ(silent, 2);
}

// Without the option, nothing of the budget is computed or written.
TEST(DialogBudgetTest, WithoutTheOptionNoBudgetInTheResultsFile) {
  ScratchFolder folder;
  SessionSetup setup;
  setup.options.outputs.jsonFile = "results.jsonl";
  const SessionRun run = runSession(kRingFocus, folder, setup);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string results = readFile(folder.path() / "results.jsonl");
  EXPECT_EQ(results.find("budget"), std::string::npos);
  // The edge taper of every feed, from the dialog's law at the design's
  // half angle in single precision (14.3963279 in double).
  EXPECT_NE(results.find("\"amplitude_taper_db\":-0.28769433,\"edge_taper_db\":14.39632"),
            std::string::npos)
      << results;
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
