// A study's budget, whichever way it runs: every value the study gives
// reaches it, and what it cannot know is said.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "support/session_runner.h"
#include "support/study_texts.h"

namespace gregorian {
namespace study_budget_test {

namespace fs = std::filesystem;

void writeFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::vector<nlohmann::json> records(const std::string& text) {
  std::vector<nlohmann::json> all;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    all.push_back(nlohmann::json::parse(line));
  return all;
}

nlohmann::json firstOfType(const std::vector<nlohmann::json>& all,
                           const std::string& type) {
  for (const nlohmann::json& record : all) {
    if (record.value("type", "") == type) return record;
  }
  ADD_FAILURE() << "no " << type << " record";
  return {};
}

// The ring-focus example (F 540, D 1800, Ds 180 mm, 120 degrees) with the
// dialog's 110/12 feed and a pattern at 12 GHz, an obstruction of 900 mm and
// a surface error of 0.5 mm. extra goes at the top.
std::string ringFocusStudy(const std::string& extra = "") {
  return extra +
         "unit = \"mm\"\n"
         "surface_rms = 0.5\n"
         "blockage_diameter = 900\n" +
         std::string(kRingFocusTable) + "feed_angle = 120\n" + std::string(kDialogFeed) +
         std::string(kAngularPattern);
}

bool hasLine(const std::string& text, const std::string& line) {
  return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

// tests/accurate/reference_budget.py, an independent 30-digit calculation:
// blockage 0.66253626548205172, Ruze at 12 GHz 0.93870599278527021, gain
// 44.62714331810187 dBi (46.689750859693777 without either).
constexpr double kBlockage = 0.66253626548205172;
constexpr double kSurface = 0.93870599278527021;
constexpr double kGain = 44.62714331810187;

// A study the dialog can take drops neither value, with or without
// --budget: its log, its results file and a trade study of the same design
// give one budget.
TEST(StudyBudgetTest, ObstructionAndSurfaceErrorReachTheDialogRun) {
  ScratchFolder folder;
  writeFile(folder.path() / "one.toml", ringFocusStudy("log = \"one.log\"\n"));
  const ProgramRun dialog =
      runArguments({"study", (folder.path() / "one.toml").string(), "--json",
                    (folder.path() / "one.jsonl").string(), "--plots",
                    (folder.path() / "pictures").string()});
  ASSERT_EQ(dialog.status, 0) << dialog.err;
  EXPECT_EQ(dialog.out.substr(0, 32), "ran 1 design through the dialog\n");
  const std::string log = readFile(folder.path() / "one.log");
  EXPECT_TRUE(hasLine(log, " Blockage:        0.662536   -1.7879      0.000     -1.7879"))
      << log;
  EXPECT_TRUE(hasLine(log,
                      " Phase efficiency: 1 (none given); surface loss at each "
                      "frequency"))
      << log;
  EXPECT_TRUE(hasLine(log, " Surface (Ruze):         0.9387")) << log;
  EXPECT_TRUE(hasLine(log, " Gain (accurate):         44.63 dBi")) << log;

  const std::vector<nlohmann::json> all = records(readFile(folder.path() / "one.jsonl"));
  const nlohmann::json feed = firstOfType(all, "feed")["budget"];
  EXPECT_NEAR(feed["blockage_efficiency"].get<double>(), kBlockage, 1e-14);
  const nlohmann::json beam = firstOfType(all, "directivity")["budget"];
  EXPECT_NEAR(beam["surface_efficiency"].get<double>(), kSurface, 1e-15);
  EXPECT_NEAR(beam["gain_dbi"].get<double>(), kGain, 1e-13);
  const std::string picture =
      readFile(folder.path() / "pictures" / "03-pattern-angular.svg");
  EXPECT_NE(picture.find("blockage 0.66254 (-1.788 dB)"), std::string::npos);
  EXPECT_NE(picture.find("gain 44.63 dBi with a surface"), std::string::npos);

  // The same design as a trade study of one value, with its detail.
  writeFile(
      folder.path() / "trade.toml",
      ringFocusStudy("log = \"trade.log\"\ndetail = true\n") + "    normalised = true\n");
  const ProgramRun trade =
      runArguments({"study", (folder.path() / "trade.toml").string(), "level=[12]"});
  ASSERT_EQ(trade.status, 0) << trade.err;
  const nlohmann::json row = records(readFile(folder.path() / "trade.jsonl")).at(1);
  EXPECT_EQ(row["budget"]["blockage_efficiency"], feed["blockage_efficiency"]);
  EXPECT_EQ(row["budget"]["frequencies"][0]["gain_dbi"], beam["gain_dbi"]);
  EXPECT_TRUE(hasLine(readFile(folder.path() / "trade.log"),
                      " Gain (accurate):         44.63 dBi"));
}

// Each combination of given values says which efficiencies it takes as 1.
TEST(StudyBudgetTest, BudgetNoteNamesWhatIsNotGiven) {
  struct Case {
    const char* drop;
    const char* note;
  };
  const Case kCases[] = {
      {"surface_rms = 0.5\n", " Phase and surface efficiencies: 1 (none given)"},
      {"blockage_diameter = 900\n",
       " Phase and blockage efficiencies: 1 (none given); surface loss at each "
       "frequency"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.drop);
    ScratchFolder folder;
    std::string text = ringFocusStudy("log = \"one.log\"\n");
    text.erase(text.find(c.drop), std::string(c.drop).size());
    writeFile(folder.path() / "one.toml", text);
    const ProgramRun run = runArguments({"study", (folder.path() / "one.toml").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string log = readFile(folder.path() / "one.log");
    EXPECT_TRUE(hasLine(log, c.note)) << log;
  }
}

// The dialog's law for 160 degrees at 10 dB, cos(psi/2)^P, tabulated every
// degree up to lastDeg, on the ring-focus design (edge at 60 degrees).
std::string measuredStudy(const fs::path& folder, double lastDeg) {
  const double p = -10.0 / (20.0 * std::log10(std::cos(40.0 * std::numbers::pi / 180.0)));
  std::string table;
  for (int a = 0; a <= static_cast<int>(lastDeg); ++a) {
    char row[64];
    std::snprintf(row, sizeof row, "%d %.17g\n", a,
                  20.0 * p * std::log10(std::cos(a * std::numbers::pi / 360.0)));
    table += row;
  }
  writeFile(folder / "horn.txt", table);
  return ringFocusStudyText() +
         "  [[design.feed]]\n"
         "  model = \"measured\"\n"
         "  file = \"horn.txt\"\n";
}

// A measured table that stops short of 180 degrees: beyond the edge it
// gives a spillover with a warning, at the edge none, before the edge no
// budget; each said on standard error and in the row.
TEST(StudyBudgetTest, AMeasuredTableSaysWhereItEnds) {
  // 1 - cos(30 deg)^(2P+2) = 0.78355348 is the law's spillover; the table to
  // 90 degrees divides it by 1 - cos(45 deg)^(2P+2): 0.80367498.
  struct Case {
    double lastDeg;
    const char* warning;
    double spillover;  // NaN for none
  };
  const double none = std::nan("");
  const Case kCases[] = {
      {90.0, "horn.txt ends at 90 degrees at -13.00 dB, above -40 dB", 0.803674982297452},
      {60.0, "horn.txt ends at 60 degrees, at the subreflector's edge (60.00 degrees)",
       none},
      {50.0,
       "horn.txt ends at 50 degrees, before the subreflector's edge at 60.00 degrees",
       none},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.lastDeg);
    ScratchFolder folder;
    writeFile(folder.path() / "horn.toml", measuredStudy(folder.path(), c.lastDeg));
    const ProgramRun run =
        runArguments({"study", (folder.path() / "horn.toml").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find(c.warning), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(" (1 row)\n"), std::string::npos) << run.err;
    const nlohmann::json row = records(readFile(folder.path() / "horn.jsonl")).at(1);
    EXPECT_NE(row["feed_warning"].get<std::string>().find(c.warning), std::string::npos);
    const nlohmann::json& spillover = row["budget"]["spillover_efficiency"];
    if (std::isnan(c.spillover)) {
      EXPECT_TRUE(spillover.is_null()) << spillover;
      EXPECT_TRUE(row["budget"]["aperture_efficiency"].is_null());
    } else {
      // The spline's error between rows a degree apart.
      EXPECT_NEAR(spillover.get<double>(), c.spillover, 1e-6);
    }
  }
}

// The ring-focus design with one Gaussian feed (its keys in feedKeys) and
// the patterns in patterns.
std::string gaussianStudy(const std::string& designKeys, const std::string& feedKeys,
                          const std::string& patterns) {
  return "unit = \"mm\"\n" + std::string(kRingFocusTable) + designKeys +
         "  [[design.feed]]\n"
         "  model = \"gaussian\"\n"
         "  taper = 12\n" +
         feedKeys + patterns;
}

constexpr const char* kPatternAt12 =
    "    [[design.feed.pattern]]\n"
    "    kind = \"angular\"\n"
    "    frequency = 12\n"
    "    range = [0, 1, 0.5]\n";

// The budget says the frequency it belongs to, and a feed whose budget
// needs one (a phase centre offset) but has none is warned of.
TEST(StudyBudgetTest, TheBudgetSaysItsFrequency) {
  struct Case {
    const char* patterns;
    const char* frequency;  // CSV cell
    bool phaseKnown;
  };
  const Case kCases[] = {{kPatternAt12, "12", true}, {"", "", false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.frequency);
    ScratchFolder folder;
    writeFile(
        folder.path() / "g.toml",
        gaussianStudy("feed_angle = [120]\n",
                      "  taper_angle = 60\n  phase_centre_offset = 5\n", c.patterns));
    const ProgramRun run = runArguments({"study", (folder.path() / "g.toml").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json row = records(readFile(folder.path() / "g.jsonl")).at(1);
    const std::string csv = readFile(folder.path() / "g.csv");
    const std::string header = csv.substr(0, csv.find('\n'));
    EXPECT_TRUE(header.ends_with(",frequency_ghz,edge_taper_db,feed_warning")) << header;
    const std::string noWavelength =
        "a phase centre offset needs a wavelength, and the feed has no angular pattern "
        "to give a frequency: no phase, blockage or aperture efficiency";
    if (c.phaseKnown) {
      EXPECT_EQ(row["budget"]["frequency_ghz"], 12.0);
      EXPECT_TRUE(row["budget"]["phase_efficiency"].is_number());
      EXPECT_EQ(run.err.find(noWavelength), std::string::npos) << run.err;
    } else {
      EXPECT_TRUE(row["budget"]["frequency_ghz"].is_null());
      EXPECT_TRUE(row["budget"]["phase_efficiency"].is_null());
      EXPECT_EQ(row["feed_warning"], noWavelength);
      EXPECT_EQ(run.err, "gregorian: warning: " + noWavelength + " (1 row)\n");
    }
    // The row's CSV cell of the frequency, before the edge taper's (12 dB at
    // 60 degrees from the feed point, more at the wider edge the displaced
    // phase centre sees).
    const std::string line = csv.substr(header.size() + 1);
    EXPECT_NE(line.find("," + std::string(c.frequency) + ",12.99"), std::string::npos)
        << line;
  }
}

// A Gaussian feed's taper given at the subreflector's edge holds there
// whatever the feed angle; one given at an angle has its edge taper from
// the law: 12 (60/50)^2 = 17.28 dB at the 60 degree edge.
TEST(StudyBudgetTest, TheEdgeTaperOfEveryFeedAndATaperGivenThere) {
  ScratchFolder folder;
  writeFile(folder.path() / "edge.toml", gaussianStudy("feed_angle = [100, 120, 150]\n",
                                                       "  taper_angle = \"edge\"\n", ""));
  const ProgramRun run = runArguments({"study", (folder.path() / "edge.toml").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<nlohmann::json> rows =
      records(readFile(folder.path() / "edge.jsonl"));
  ASSERT_EQ(rows.size(), 4u);
  // The power of exp(-a psi^2), a = 1.2 ln 10 / psi_e^2, inside psi_e over
  // that inside 180 degrees (mpmath): the same edge taper, nearly the same
  // spillover.
  const double kSpillover[] = {0.944753354027849, 0.948104727365493, 0.954107818509768};
  for (std::size_t i = 1; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i]["taper_angle"], "edge");
    EXPECT_NEAR(rows[i]["edge_taper_db"].get<double>(), 12.0, 1e-12);
    // The design's edge lies within 1e-5 degrees of the typed half angle.
    EXPECT_NEAR(rows[i]["budget"]["spillover_efficiency"].get<double>(),
                kSpillover[i - 1], 1e-7);
  }
  writeFile(folder.path() / "angle.toml",
            gaussianStudy("feed_angle = [120]\n", "  taper_angle = 50\n", ""));
  ASSERT_EQ(runArguments({"study", (folder.path() / "angle.toml").string()}).status, 0);
  const nlohmann::json row = records(readFile(folder.path() / "angle.jsonl")).at(1);
  EXPECT_NEAR(row["edge_taper_db"].get<double>(), 17.28, 1e-5);

  writeFile(folder.path() / "bad.toml",
            gaussianStudy("feed_angle = 120\n", "  taper_angle = \"rim\"\n", ""));
  const ProgramRun bad = runArguments({"study", (folder.path() / "bad.toml").string()});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("\"taper_angle\" must be degrees off the axis or \"edge\""),
            std::string::npos)
      << bad.err;
}

}  // namespace study_budget_test
}  // namespace gregorian
