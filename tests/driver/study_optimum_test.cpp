// The best design of a study: checked against a trade study over the same
// values, which must find nothing better.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "driver/program.h"
#include "support/session_runner.h"

namespace gregorian {
namespace study_optimum_test {

namespace fs = std::filesystem;

// The ring-focus example's design and first feed, with one or two values
// left free.
constexpr const char* kDesign = R"(unit = "mm"
[[design]]
focal_length = 540
diameter = 1800
subreflector_diameter = 180
feed_angle = 120
  [[design.feed]]
  model = "beamwidth"
  beamwidth = 110
  level = 12
    [[design.feed.pattern]]
    kind = "angular"
    frequency = 12
    range = [0, 1, 0.5]
)";

// Each test gets a scratch folder holding o.toml; the study writes o.optimum.json for an
// optimisation and o.jsonl for a trade study next to it, and the helpers read those back.
class StudyOptimumTest : public testing::Test {
 protected:
  // The design is written before every test, so overrides, which go only on the command line,
  // never alter it; the temporary ofstream is closed at the end of the statement, before any run
  // reads the file.
  void SetUp() override { std::ofstream(folder_.path() / "o.toml") << kDesign; }

  // The optimum's file after a run with these overrides.
  nlohmann::json optimum(const std::vector<std::string>& overrides) {
    // Overrides follow the file path as extra arguments in key=value form, for example
    // feed_angle={min=80,max=170}.
    std::vector<std::string> arguments = {"study", (folder_.path() / "o.toml").string()};
    arguments.insert(arguments.end(), overrides.begin(), overrides.end());
    const ProgramRun run = runArguments(arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return nlohmann::json::parse(readFile(folder_.path() / "o.optimum.json"));
  }

  // The largest value of column in the rows of a trade study, and the row.
  nlohmann::json bestRow(const std::vector<std::string>& overrides,
                         const std::string& key) {
    std::vector<std::string> arguments = {"study", (folder_.path() / "o.toml").string()};
    arguments.insert(arguments.end(), overrides.begin(), overrides.end());
    const ProgramRun run = runArguments(arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    std::istringstream rows(readFile(folder_.path() / "o.jsonl"));
    nlohmann::json best;
    // Starts far below any real value, so the first numeric row wins; rows whose value is not a
    // number are passed over, and if no row is numeric the returned json stays null.
    double largest = -1e300;
    std::string line;
    // The first line of o.jsonl is a header, not a row, so it is read and dropped before parsing.
    std::getline(rows, line);  // the header
    while (std::getline(rows, line)) {
      const nlohmann::json row = nlohmann::json::parse(line);
      // gain_dbi is given per frequency, so it is read from the first entry of frequencies; any
      // other key sits directly under budget.
      const nlohmann::json& value =
          key == "gain_dbi" ? row["budget"]["frequencies"][0][key] : row["budget"][key];
      // The strict comparison keeps the earliest row among equal values.
      if (value.is_number() && value.get<double>() > largest) {
        largest = value.get<double>();
        best = row;
      }
    }
    return best;
  }

  ScratchFolder folder_;
};

// For each goal the optimiser, with feed_angle free from 80 to 170, must reach at least the best
// of a 0.25-degree scan over the same range and land within one scan step of that row's angle.
TEST_F(StudyOptimumTest, OneFreeValueBeatsAFineScan) {
  struct Case {
    const char* goal;
    const char* key;
  };
  for (const Case c :
       {Case{"aperture_efficiency", "aperture_efficiency"}, Case{"gain", "gain_dbi"}}) {
    SCOPED_TRACE(c.goal);
    const nlohmann::json found = optimum(
        {std::string("optimise=\"") + c.goal + "\"", "feed_angle={min=80,max=170}"});
    const nlohmann::json& design = found["designs"][0];
    EXPECT_EQ(design["free"], nlohmann::json::array({"feed_angle"}));
    const double value = design["value"];
    const double angle = design["feed_angle"];
    const nlohmann::json best = bestRow({"feed_angle={from=80,to=170,step=0.25}"}, c.key);
    const double scanned =
        c.key == std::string("gain_dbi")
            ? best["budget"]["frequencies"][0]["gain_dbi"].get<double>()
            : best["budget"]["aperture_efficiency"].get<double>();
    // The 1e-12 margin absorbs rounding only: the optimiser may beat the scan but never fall below
    // it.
    EXPECT_GE(value, scanned - 1e-12);
    EXPECT_NEAR(angle, best["feed_angle"].get<double>(), 0.25);
  }
}

// The grid is coarse, 13 feed angles by 21 beamwidths or 273 rows, so only the value is compared
// and not where it lies.
TEST_F(StudyOptimumTest, TwoFreeValuesBeatAGrid) {
  const nlohmann::json found =
      optimum({"optimise=\"aperture_efficiency\"", "feed_angle={min=90,max=150}",
               "beamwidth={min=60,max=160}"});
  const nlohmann::json& design = found["designs"][0];
  EXPECT_EQ(design["free"], nlohmann::json::array({"feed_angle", "beamwidth"}));
  const nlohmann::json best =
      bestRow({"feed_angle={from=90,to=150,step=5}", "beamwidth={from=60,to=160,step=5}"},
              "aperture_efficiency");
  EXPECT_GE(design["value"].get<double>(),
            best["budget"]["aperture_efficiency"].get<double>() - 1e-12);
  // The reported value must be the budget's own aperture efficiency, compared exactly.
  EXPECT_EQ(design["budget"]["aperture_efficiency"], design["value"]);
}

}  // namespace study_optimum_test
}  // namespace gregorian
