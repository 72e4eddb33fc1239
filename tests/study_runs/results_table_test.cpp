#include "study_runs/results_table.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "study/combinations.h"
#include "study/study_support.h"

namespace gregorian {
namespace results_table_test {

// RFC 4180 cells of one line.
std::vector<std::string> csvCells(const std::string& line) {
  std::vector<std::string> cells(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        cells.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        cells.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      cells.emplace_back();
    } else {
      cells.back() += c;
    }
  }
  return cells;
}

// The row's members in order, the budget's flattened as CSV names them.
void flatten(const nlohmann::ordered_json& object, const std::string& suffix,
             std::vector<std::string>& keys, std::vector<std::string>& cells) {
  for (const auto& [key, value] : object.items()) {
    if (key == "type") continue;
    if (key == "frequencies") {
      for (std::size_t i = 0; i < value.size(); ++i)
        flatten(value[i], "_" + std::to_string(i + 1), keys, cells);
    } else if (value.is_object()) {
      flatten(value, suffix, keys, cells);
    } else {
      keys.push_back(key + suffix);
      if (value.is_null()) {
        cells.emplace_back();
      } else if (value.is_string()) {
        cells.push_back(value.get<std::string>());
      } else if (value.is_array()) {
        cells.push_back(value.dump());
      } else {
        cells.push_back(value.dump());
      }
    }
  }
}

// Two feeds with different numbers of angular patterns, a key varied over
// ranges, a file name that CSV must quote and a design that cannot be built.
constexpr const char* kStudy = R"(unit = "mm"
blockage_diameter = 200
[[design]]
focal_length = 540
diameter = 1800
subreflector_diameter = 180
feed_angle = [120, 200]
machining = [[0, 180, 20], [0, 180, 30]]
  [[design.feed]]
  model = "measured"
  file = 'horn,"a".pat'
  [[design.feed]]
  model = "cosq"
  q = 3
  phase_centre_offset = 1.5
    [[design.feed.pattern]]
    kind = "angular"
    frequency = 12
    range = [0, 1, 0.5]
    [[design.feed.pattern]]
    kind = "angular"
    frequency = 14.5
    range = [0, 1, 0.5]
[[design]]
focal_length = 36
diameter = 120
subreflector_diameter = 12
f_over_d = 0.4
)";

// CSV and JSON hold the same columns in the same order with the same
// values (CSV's cells are JSON's numbers as written, or the text of a
// string); a feed with fewer frequencies leaves the rest of its cells empty.
TEST(ResultsTableTest, CsvAndJsonHoldTheSameCells) {
  const Study study = readValid(kStudy);
  const ResultsTable table(study);
  const std::vector<std::string> header =
      csvCells(table.csvHeader().substr(0, table.csvHeader().size() - 1));
  const MeasuredPatterns none;
  std::string csv;
  std::string json;
  std::size_t rows = 0;
  for (std::uint64_t k = 0; k < combinationCount(study); ++k) {
    rows += table.appendRows(computeCombination(study, k, none), csv, json);
  }
  // 4 combinations of the first design with two feeds, the second design
  // alone without a feed.
  ASSERT_EQ(rows, 4u * 2u + 1u);
  std::istringstream csvLines(csv);
  std::istringstream jsonLines(json);
  std::string csvLine;
  std::string jsonLine;
  std::vector<std::vector<std::string>> allCells;
  while (std::getline(csvLines, csvLine) && std::getline(jsonLines, jsonLine)) {
    SCOPED_TRACE(jsonLine);
    const std::vector<std::string> cells = csvCells(csvLine);
    ASSERT_EQ(cells.size(), header.size());
    std::vector<std::string> keys;
    std::vector<std::string> values;
    flatten(nlohmann::ordered_json::parse(jsonLine), "", keys, values);
    ASSERT_LE(keys.size(), header.size());
    EXPECT_EQ(keys,
              std::vector<std::string>(header.begin(), header.begin() + keys.size()));
    for (std::size_t i = 0; i < keys.size(); ++i) {
      // A range's JSON is a list, its CSV cell the text as the study has it.
      if (keys[i] == "design.1.machining") continue;
      EXPECT_EQ(cells[i], values[i]) << keys[i];
    }
    for (std::size_t i = keys.size(); i < cells.size(); ++i) EXPECT_EQ(cells[i], "");
    allCells.push_back(cells);
  }
  const auto column = [&](const std::string& name) {
    return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) -
                                    header.begin());
  };
  // The measured feed's name, quoted in the file, reads back whole.
  EXPECT_EQ(allCells[0][column("file")], "horn,\"a\".pat");
  EXPECT_EQ(allCells[0][column("design.1.machining")], "[0, 180, 20]");
  EXPECT_EQ(allCells[2][column("design.1.machining")], "[0, 180, 30]");
  // Without its pattern the measured feed has no budget; the cos^q feed
  // has one at each of its frequencies.
  EXPECT_EQ(allCells[0][column("aperture_efficiency")], "");
  EXPECT_NE(allCells[1][column("gain_dbi_2")], "");
  EXPECT_EQ(allCells[1][column("frequency_ghz_2")], "14.5");
  // A feed angle of 200 degrees is no design: its inputs stay, the rest is
  // empty; the second design has no feed and no machining key of its own.
  EXPECT_EQ(allCells[5][column("feed_angle")], "200");
  EXPECT_EQ(allCells[5][column("effective_fd")], "");
  EXPECT_EQ(allCells[8][column("design")], "2");
  EXPECT_EQ(allCells[8][column("feed")], "");
  EXPECT_EQ(allCells[8][column("design.1.machining")], "");
  EXPECT_NE(allCells[8][column("effective_fd")], "");
}

}  // namespace results_table_test
}  // namespace gregorian
