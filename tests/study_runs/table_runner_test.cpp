// Trade studies run to their tables: the same rows whatever the threads or
// the shards, nulls for designs that cannot be built, and the log.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/program.h"
#include "support/session_runner.h"
#include "support/study_texts.h"

namespace gregorian {
namespace table_runner_test {

namespace fs = std::filesystem;

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The cells of a CSV row under the names of the header's columns, so that a
// check names the columns it means. A quoted cell (a warning's text) keeps
// its commas; its doubled quotes are read as one.
std::map<std::string, std::string> cellsOf(const std::string& header,
                                           const std::string& row) {
  const auto split = [](const std::string& line) {
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (c == '"' && quoted && i + 1 < line.size() && line[i + 1] == '"') {
        cells.back() += c;
        ++i;
      } else if (c == '"') {
        quoted = !quoted;
      } else if (c == ',' && !quoted) {
        cells.emplace_back();
      } else {
        cells.back() += c;
      }
    }
    return cells;
  };
  const std::vector<std::string> names = split(header);
  const std::vector<std::string> cells = split(row);
  EXPECT_EQ(cells.size(), names.size()) << row;
  std::map<std::string, std::string> byName;
  for (std::size_t i = 0; i < names.size() && i < cells.size(); ++i)
    byName[names[i]] = cells[i];
  return byName;
}

// Every cell of a row: the given ones as given, all others empty.
void expectRow(const std::map<std::string, std::string>& cells,
               const std::map<std::string, std::string>& given) {
  for (const auto& [name, cell] : cells) {
    const auto found = given.find(name);
    EXPECT_EQ(cell, found == given.end() ? std::string() : found->second) << name;
  }
}

// The inputs of a row of kTrade's first feed, up to the feed's parameters.
std::map<std::string, std::string> firstFeedInputs(const std::string& combination,
                                                   const std::string& feedAngle,
                                                   const std::string& level) {
  return {{"combination", combination},
          {"design", "1"},
          {"feed", "1"},
          {"unit", "mm"},
          {"focal_length", "540"},
          {"diameter", "1800"},
          {"subreflector_diameter", "180"},
          {"feed_angle", feedAngle},
          {"model", "beamwidth"},
          {"beamwidth", "110"},
          {"level", level}};
}

// The first feed's inputs of a row as they stand, the other inputs empty.
void expectFirstFeedInputs(const std::map<std::string, std::string>& cells,
                           const std::map<std::string, std::string>& inputs) {
  for (const char* name : {"surface_rms", "blockage_diameter", "f_over_d", "taper",
                           "taper_angle", "q", "file", "phase_centre_offset"}) {
    EXPECT_EQ(cells.at(name), "") << name;
  }
  for (const auto& [name, cell] : inputs) EXPECT_EQ(cells.at(name), cell) << name;
}

// 15 combinations of two keys, two feeds each (the dialog's law and a
// Gaussian beam), one angular pattern on the first.
const std::string kTrade = "log = \"t.log\"\n" +
                           ringFocusStudyText("[100, 110, 120, 130, 140]") +
                           R"(  [[design.feed]]
  model = "beamwidth"
  beamwidth = 110
  level = { from = 10, to = 14, step = 2 }
)" + std::string(kAngularPattern) +
                           R"(  [[design.feed]]
  model = "gaussian"
  taper = 12
  taper_angle = 55
)";

// The ring-focus subreflector at 12 GHz, under 10 wavelengths across.
const std::string kOpticsAt12 =
    "gregorian: warning: at 12 GHz the subreflector is 7.2 and the main reflector 72 "
    "wavelengths across, under about 10: geometric optics leaves out their "
    "diffraction, and the budget's gain and beam are only its estimate";

class StudyTableTest : public testing::Test {
 protected:
  void SetUp() override { std::ofstream(folder_.path() / "t.toml") << kTrade; }

  ProgramRun study(std::vector<std::string> more = {}) {
    std::vector<std::string> arguments = {"study", (folder_.path() / "t.toml").string()};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return runArguments(arguments);
  }
  std::string file(const std::string& name) const {
    return readFile(folder_.path() / name);
  }

  ScratchFolder folder_;
};

TEST_F(StudyTableTest, TheSameRowsWhateverTheThreads) {
  const ProgramRun one = study({"--threads", "1"});
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(one.err, kOpticsAt12 + " (15 rows)\n");
  const std::string csv = file("t.csv");
  const std::string json = file("t.jsonl");
  // A header and one row per combination and feed, the first key slowest.
  const std::vector<std::string> rows = linesOf(csv);
  ASSERT_EQ(rows.size(), 1u + 15u * 2u);
  expectFirstFeedInputs(cellsOf(rows[0], rows[1]), firstFeedInputs("1", "100", "10"));
  expectFirstFeedInputs(cellsOf(rows[0], rows[3]), firstFeedInputs("2", "100", "12"));
  expectFirstFeedInputs(cellsOf(rows[0], rows[7]), firstFeedInputs("4", "110", "10"));
  EXPECT_EQ(linesOf(json).size(), 1u + 15u * 2u);
  for (const std::string threads : {"2", "3", "7"}) {
    SCOPED_TRACE(threads);
    ASSERT_EQ(study({"--threads", threads}).status, 0);
    EXPECT_EQ(file("t.csv"), csv);
    EXPECT_EQ(file("t.jsonl"), json);
  }
}

// The parts of a study, each with its header, hold in K order the rows of
// the whole; a part may be empty.
TEST_F(StudyTableTest, ShardsPutTogetherAreTheWhole) {
  ASSERT_EQ(study().status, 0);
  const std::vector<std::string> csv = linesOf(file("t.csv"));
  const std::vector<std::string> json = linesOf(file("t.jsonl"));
  for (const int parts : {2, 4, 20}) {
    SCOPED_TRACE(parts);
    std::vector<std::string> csvRows = {csv.front()};
    std::vector<std::string> jsonRows = {json.front()};
    for (int k = 1; k <= parts; ++k) {
      const std::string part = std::to_string(k) + "-of-" + std::to_string(parts);
      const ProgramRun o =
          study({"--shard", std::to_string(k) + "/" + std::to_string(parts)});
      ASSERT_EQ(o.status, 0) << o.err;
      const std::vector<std::string> partCsv = linesOf(file("t." + part + ".csv"));
      const std::vector<std::string> partJson = linesOf(file("t." + part + ".jsonl"));
      ASSERT_FALSE(partCsv.empty());
      EXPECT_EQ(partCsv.front(), csv.front());
      EXPECT_NE(file("t." + part + ".log"), "");
      csvRows.insert(csvRows.end(), partCsv.begin() + 1, partCsv.end());
      jsonRows.insert(jsonRows.end(), partJson.begin() + 1, partJson.end());
    }
    EXPECT_EQ(csvRows, csv);
    EXPECT_EQ(jsonRows, json);
  }
}

// A design that cannot be built keeps its inputs and nothing else, and one
// warning counts such designs.
TEST_F(StudyTableTest, DesignsThatCannotBeBuiltGiveRowsOfNulls) {
  const ProgramRun o = study({"feed_angle=[120, 180, 190]", "level=12"});
  ASSERT_EQ(o.status, 0);
  EXPECT_EQ(o.err,
            "gregorian: warning: 2 of 3 combinations are no design that can be built: "
            "their rows hold nulls\n" +
                kOpticsAt12 + " (1 row)\n");
  const std::vector<std::string> rows = linesOf(file("t.csv"));
  ASSERT_EQ(rows.size(), 7u);
  std::map<std::string, std::string> inputs = firstFeedInputs("2", "180", "12");
  inputs["frequency_ghz_1"] = "12";
  expectRow(cellsOf(rows[0], rows[3]), inputs);
  const std::vector<std::string> json = linesOf(file("t.jsonl"));
  EXPECT_NE(json[3].find("\"effective_fd\":null"), std::string::npos);
  EXPECT_NE(json[3].find("\"aperture_efficiency\":null"), std::string::npos);
}

// A frequency at which visible space ends before the first null leaves the
// beam's null and sidelobes empty, says why in the row and counts such rows
// on standard error.
TEST_F(StudyTableTest, BeamFiguresBeyondVisibleSpaceSayWhy) {
  const ProgramRun o = study({"feed_angle=120", "level=12", "frequency=[0.16655, 12]"});
  ASSERT_EQ(o.status, 0);
  EXPECT_EQ(o.err,
            "gregorian: warning: 1 row of 4 lacks beam figures that lie beyond visible "
            "space or could not be resolved: the column beam_warning says why\n"
            "gregorian: warning: at 0.16655 GHz the subreflector is 0.1 and the main "
            "reflector 1 wavelengths across, under about 10: geometric optics leaves out "
            "their diffraction, and the budget's gain and beam are only its estimate (1 "
            "row)\n" +
                kOpticsAt12 + " (1 row)\n");
  const std::vector<std::string> json = linesOf(file("t.jsonl"));
  ASSERT_EQ(json.size(), 5u);
  const nlohmann::json low = nlohmann::json::parse(json[1])["budget"]["frequencies"][0];
  EXPECT_TRUE(low["first_null_deg"].is_null());
  EXPECT_TRUE(low["peak_sidelobe_db"].is_null());
  EXPECT_EQ(low["beam_warning"],
            "at 0.16655 GHz (D/lambda 1) the first null lies beyond the edge of visible "
            "space: no first null or sidelobe");
  const nlohmann::json high = nlohmann::json::parse(json[3])["budget"]["frequencies"][0];
  EXPECT_TRUE(high["beam_warning"].is_null());
  EXPECT_TRUE(high["peak_sidelobe_db"].is_number());
}

// The log says what was studied; with detail, each combination follows
// under its values as the dialog writes it, the feeds whose law the dialog
// does not know left out.
TEST_F(StudyTableTest, TheLogHoldsEachCombinationOnRequest) {
  ASSERT_EQ(study({"feed_angle=[110,120]", "level=12", "detail=true"}).status, 0);
  std::string expected =
      " Study t.toml: 2 combinations of 1 design\n"
      " Varied: design.1.feed_angle, 2 values\n"
      " Results: t.csv and t.jsonl, 4 rows\n"
      " Designs that cannot be built: 0\n";
  ScratchFolder dialog;
  for (const char* angle : {"110", "120"}) {
    const SessionRun run =
        runSession({"x.log", "540",     "1800", "180", std::string("-") + angle,
                    "n",     "n",       "n",    "n",   "n",
                    "y",     "110 12",  "n",    "y",   "12",
                    "3",     "0,1,0.5", "n",    "n",   "n",
                    "n",     "0",       "0"},
                   dialog);
    ASSERT_EQ(run.status, 0) << run.err;
    expected += std::string("\n Combination ") + (angle[1] == '1' ? "1" : "2") +
                " of 2: design.1.feed_angle = " + angle + "\n" + run.log;
  }
  EXPECT_EQ(file("t.log"), expected);
}

// With --plots, a study over one value draws each feed's efficiencies
// against it, in the order of the value, from the rows' own numbers; a
// study over two values draws nothing.
TEST_F(StudyTableTest, PicturesOfAStudyOverOneValue) {
  const std::string pictures = (folder_.path() / "pictures").string();
  const ProgramRun o =
      study({"feed_angle=[130, 110, 120]", "level=12", "--plots", pictures});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find(pictures + "/efficiency-design-1-feed-2.svg"), std::string::npos);
  const std::vector<std::string> rows = linesOf(file("t.csv"));
  const std::vector<std::string> picture =
      linesOf(file("pictures/efficiency-design-1-feed-1.csv"));
  ASSERT_EQ(picture.size(), 4u);
  EXPECT_EQ(picture[0],
            "feed_angle,spillover_efficiency,illumination_efficiency,phase_efficiency,"
            "blockage_efficiency,aperture_efficiency");
  // Rows 1, 3 and 5 are feed 1 at 130, 110 and 120 degrees.
  const auto cellsOf = [](const std::string& row) {
    std::vector<std::string> cells;
    std::istringstream in(row);
    for (std::string cell; std::getline(in, cell, ',');) cells.push_back(cell);
    return cells;
  };
  const std::vector<std::string> header = cellsOf(rows[0]);
  const auto at = [&](const std::string& row, const std::string& column) {
    const std::vector<std::string> cells = cellsOf(row);
    return cells[static_cast<std::size_t>(
        std::find(header.begin(), header.end(), column) - header.begin())];
  };
  const std::string columns[] = {"spillover_efficiency", "illumination_efficiency",
                                 "phase_efficiency", "blockage_efficiency",
                                 "aperture_efficiency"};
  const std::size_t order[] = {3, 5, 1};  // 110, 120, 130
  for (std::size_t i = 0; i < 3; ++i) {
    std::string expected = at(rows[order[i]], "feed_angle");
    for (const std::string& column : columns)
      expected += "," + at(rows[order[i]], column);
    EXPECT_EQ(picture[i + 1], expected);
  }
  EXPECT_NE(file("pictures/efficiency-design-1-feed-1.svg").find("<svg"),
            std::string::npos);

  fs::remove_all(pictures);
  ASSERT_EQ(study({"--plots", pictures}).status, 0);
  EXPECT_FALSE(fs::exists(pictures));
}

// A number typed with a leading "+" goes out as a number, never as typed:
// the listed frequency and sweep level are JSON numbers, and the picture
// of the efficiencies has every point.
TEST_F(StudyTableTest, NumbersTypedWithAPlusGoOutAsNumbers) {
  const std::string pictures = (folder_.path() / "pictures").string();
  ASSERT_EQ(
      study({"feed_angle=[+100, 110, +120]", "level=12", "--plots", pictures}).status, 0);
  const std::vector<std::string> picture =
      linesOf(file("pictures/efficiency-design-1-feed-1.csv"));
  ASSERT_EQ(picture.size(), 4u);
  for (std::size_t i = 1; i < 4; ++i) {
    EXPECT_EQ(picture[i].substr(0, 4), std::to_string(90 + 10 * i) + ",");
    EXPECT_EQ(picture[i].find("nan"), std::string::npos) << picture[i];
  }

  const ProgramRun o =
      study({"frequency=[+12, 14]", "level=12",
             "design.1.sweep=[{over=\"level\", fixed=[+10, 12], range=[0, 2, 1]}]"});
  ASSERT_EQ(o.status, 0) << o.err;
  const std::vector<std::string> rows = linesOf(file("t.jsonl"));
  ASSERT_EQ(rows.size(), 1u + 5u * 2u * 2u * 2u);
  for (std::size_t i = 1; i < rows.size(); ++i) {
    ASSERT_TRUE(nlohmann::json::accept(rows[i])) << rows[i];
    const nlohmann::json row = nlohmann::json::parse(rows[i]);
    EXPECT_TRUE(row["design.1.feed.1.pattern.1.frequency"].is_number()) << rows[i];
    EXPECT_TRUE(row["design.1.sweep.1.fixed"].is_number()) << rows[i];
  }
  EXPECT_NE(rows[1].find("\"design.1.feed.1.pattern.1.frequency\":12,"),
            std::string::npos);
  EXPECT_NE(rows[1].find("\"design.1.sweep.1.fixed\":10,"), std::string::npos);
}

// A row's dimensions, spillover and taper are the dialog's own numbers, to
// the bit, and its budget what the dialog's --budget gives: the example
// trade study over the feed angle, at the ring-focus example's 120 degrees,
// against the dialog's results file for that design (the study's surface
// error changes the surface efficiency alone, which the dialog has not).
TEST(StudyTableDialogTest, RowsHoldTheDialogsNumbers) {
  ScratchFolder folder;
  const fs::path examples = fs::path(GREGORIAN_SOURCE_DIR) / "examples";
  fs::copy_file(examples / "feed_angle_trade.toml", folder.path() / "trade.toml");
  ASSERT_EQ(runArguments({"study", (folder.path() / "trade.toml").string()}).status, 0);
  nlohmann::json row;
  std::istringstream rows(readFile(folder.path() / "trade.jsonl"));
  for (std::string line; std::getline(rows, line);) {
    const nlohmann::json parsed = nlohmann::json::parse(line);
    if (parsed["type"] == "row" && parsed["feed_angle"] == 120) row = parsed;
  }
  ASSERT_FALSE(row.is_null());

  ScratchFolder dialog;
  SessionSetup setup;
  setup.options.outputs.jsonFile = "dialog.jsonl";
  setup.options.outputs.budget = true;
  ASSERT_EQ(
      runSession(linesOf(readFile(examples / "ring_focus_complete.txt")), dialog, setup)
          .status,
      0);
  nlohmann::json design;
  nlohmann::json feed;
  nlohmann::json directivity;
  std::istringstream records(readFile(dialog.path() / "dialog.jsonl"));
  for (std::string line; std::getline(records, line);) {
    const nlohmann::json parsed = nlohmann::json::parse(line);
    if (parsed["type"] == "design" && design.is_null()) design = parsed;
    if (parsed["type"] == "feed" && feed.is_null()) feed = parsed;
    if (parsed["type"] == "directivity" && directivity.is_null()) directivity = parsed;
  }
  // Both files write a float as the shortest text that reads back to it:
  // equal numbers are equal bits.
  for (const char* key :
       {"effective_fd", "feed_half_angle", "focus_axis_length", "vertex_to_feed",
        "feed_to_sub", "main_depth", "vertex_to_sub_top", "axis_tilt_deg",
        "feed_angle_deg", "ellipse_major_axis", "ellipse_minor_axis", "ellipse_two_c",
        "eccentricity", "directrix_distance"}) {
    EXPECT_EQ(row[key], design[key]) << key;
  }
  EXPECT_EQ(row["spillover_loss_db"], feed["spillover_loss_db"]);
  EXPECT_EQ(row["amplitude_taper_db"], feed["amplitude_taper_db"]);
  for (const char* key :
       {"spillover_efficiency", "illumination_efficiency", "phase_efficiency",
        "blockage_efficiency", "aperture_efficiency"}) {
    EXPECT_EQ(row["budget"][key], feed["budget"][key]) << key;
  }
  const nlohmann::json& beam = row["budget"]["frequencies"][0];
  EXPECT_EQ(beam["frequency_ghz"], directivity["frequency_ghz"]);
  for (const char* key : {"half_power_beamwidth_deg", "first_null_deg",
                          "first_sidelobe_db", "peak_sidelobe_db"}) {
    EXPECT_EQ(beam[key], directivity["budget"][key]) << key;
  }
}

}  // namespace table_runner_test
}  // namespace gregorian
