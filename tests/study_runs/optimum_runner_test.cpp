// The best design of a study: checked against a trade study over the same
// values, which must find nothing better.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/program.h"
#include "support/session_runner.h"
#include "support/study_texts.h"

namespace gregorian {
namespace optimum_runner_test {

namespace fs = std::filesystem;

// The ring-focus example's design and first feed, with one or two values
// left free.
const std::string kDesign =
    ringFocusStudyText() + std::string(kDialogFeed) + std::string(kAngularPattern);

class StudyOptimumTest : public testing::Test {
 protected:
  void SetUp() override { std::ofstream(folder_.path() / "o.toml") << kDesign; }

  // The optimum's file after a run with these overrides.
  nlohmann::json optimum(const std::vector<std::string>& overrides) {
    std::vector<std::string> arguments = {"study", (folder_.path() / "o.toml").string()};
    arguments.insert(arguments.end(), overrides.begin(), overrides.end());
    const ProgramRun run = runArguments(arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    // Nothing but, where the optimum's subreflector is a few wavelengths
    // across (the ring-focus one is 7.2 at 12 GHz), that geometric optics
    // stops there.
    std::string err = run.err;
    const std::string optics =
        "gregorian: warning: design 1: at 12 GHz the subreflector is 7.2 and the main "
        "reflector 72 wavelengths across, under about 10: geometric optics leaves out "
        "their diffraction, and the budget's gain and beam are only its estimate\n";
    if (err.starts_with(optics)) err.erase(0, optics.size());
    EXPECT_EQ(err, "");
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
    double largest = -1e300;
    std::string line;
    std::getline(rows, line);  // the header
    while (std::getline(rows, line)) {
      const nlohmann::json row = nlohmann::json::parse(line);
      const nlohmann::json& value =
          key == "gain_dbi" ? row["budget"]["frequencies"][0][key] : row["budget"][key];
      if (value.is_number() && value.get<double>() > largest) {
        largest = value.get<double>();
        best = row;
      }
    }
    return best;
  }

  ScratchFolder folder_;
};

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
    EXPECT_GE(value, scanned - 1e-12);
    EXPECT_NEAR(angle, best["feed_angle"].get<double>(), 0.25);
  }
}

// Optima on the box's edge land on the bound itself, and no point of a scan
// of the box is better: the dialog's law at a beamwidth of 130 or more
// (best at 130), the feed angle and the beamwidth from 80 and 60 (best at
// a feed angle of 80, a beamwidth near 66.3). Without the angular pattern,
// whose beam figures the scans need not compute.
TEST_F(StudyOptimumTest, OptimaOnTheEdgeLandOnTheBound) {
  const std::string design(kDesign);
  std::ofstream(folder_.path() / "o.toml") << design.substr(0, design.find("    [["));
  const nlohmann::json one =
      optimum({"optimise=\"aperture_efficiency\"", "beamwidth={min=130,max=200}"});
  EXPECT_EQ(one["designs"][0]["beamwidth"], 130);
  const nlohmann::json at130 = bestRow({"beamwidth=[130, 130.5]"}, "aperture_efficiency");
  EXPECT_EQ(at130["beamwidth"], 130);
  EXPECT_EQ(one["designs"][0]["value"], at130["budget"]["aperture_efficiency"]);

  const nlohmann::json two =
      optimum({"optimise=\"aperture_efficiency\"", "feed_angle={min=80,max=160}",
               "beamwidth={min=60,max=160}"});
  const nlohmann::json& found = two["designs"][0];
  EXPECT_EQ(found["feed_angle"], 80);
  EXPECT_NEAR(found["beamwidth"].get<double>(), 66.33, 0.01);
  const nlohmann::json best = bestRow(
      {"feed_angle={from=80,to=160,step=2}", "beamwidth={from=60,to=160,step=0.5}"},
      "aperture_efficiency");
  EXPECT_GE(found["value"].get<double>(),
            best["budget"]["aperture_efficiency"].get<double>());
}

// A Gaussian feed whose taper is best at its largest value: the optimum
// lies on the edge taper = 15, its feed angle inside (0.909384 at 116.79
// degrees, where a search that stopped short of the edge gave 0.908960).
TEST_F(StudyOptimumTest, AnEdgeOptimumOfTwoFreeValues) {
  std::ofstream(folder_.path() / "o.toml") << ringFocusStudyText() + R"(  [[design.feed]]
  model = "gaussian"
  taper = 12
  taper_angle = 60
)";
  const nlohmann::json found =
      optimum({"optimise=\"aperture_efficiency\"", "feed_angle={min=100,max=160}",
               "taper={min=3,max=15}"});
  const nlohmann::json& design = found["designs"][0];
  EXPECT_EQ(design["taper"], 15);
  EXPECT_NEAR(design["feed_angle"].get<double>(), 116.79, 0.01);
  EXPECT_NEAR(design["value"].get<double>(), 0.909384, 1e-6);
  const nlohmann::json best =
      bestRow({"feed_angle={from=100,to=160,step=0.5}", "taper={from=3,to=15,step=0.5}"},
              "aperture_efficiency");
  EXPECT_GE(design["value"].get<double>(),
            best["budget"]["aperture_efficiency"].get<double>());
}

// Where no design within the bounds can be built there is no optimum, and
// standard error says so; the optimum's file holds null for it.
TEST_F(StudyOptimumTest, NoDesignThatCanBeBuiltIsSaid) {
  std::vector<std::string> arguments = {"study", (folder_.path() / "o.toml").string(),
                                        "optimise=\"aperture_efficiency\"",
                                        "subreflector_diameter={min=1900,max=2000}"};
  const ProgramRun run = runArguments(arguments);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err,
            "gregorian: warning: design 1: no design within the bounds has a value of "
            "aperture_efficiency (none can be built, or the feed lights none): its "
            "optimum is null\n");
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "optimum of design 1: none");
  const nlohmann::json found =
      nlohmann::json::parse(readFile(folder_.path() / "o.optimum.json"));
  const nlohmann::json& design = found["designs"][0];
  EXPECT_TRUE(design["value"].is_null());
  EXPECT_TRUE(design["subreflector_diameter"].is_null());
  EXPECT_TRUE(design["budget"]["aperture_efficiency"].is_null());
}

// The optimum's beam figures that visible space leaves empty are warned of,
// as a trade study's are.
TEST_F(StudyOptimumTest, BeamFiguresBeyondVisibleSpaceAreWarnedOf) {
  std::vector<std::string> arguments = {
      "study", (folder_.path() / "o.toml").string(), "optimise=\"gain\"",
      "feed_angle={min=100,max=140}", "frequency=0.16655"};
  const ProgramRun run = runArguments(arguments);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(
      run.err,
      "gregorian: warning: design 1: at 0.16655 GHz the subreflector is 0.1 and the main "
      "reflector 1 wavelengths across, under about 10: geometric optics leaves out their "
      "diffraction, and the budget's gain and beam are only its estimate\n"
      "gregorian: warning: design 1: at 0.16655 GHz (D/lambda 1) the first null lies "
      "beyond the edge of visible space: no first null or sidelobe\n");
  const nlohmann::json found =
      nlohmann::json::parse(readFile(folder_.path() / "o.optimum.json"));
  EXPECT_FALSE(found["designs"][0]["budget"]["frequencies"][0]["beam_warning"].is_null());
}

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
  EXPECT_EQ(design["budget"]["aperture_efficiency"], design["value"]);
}

}  // namespace optimum_runner_test
}  // namespace gregorian
