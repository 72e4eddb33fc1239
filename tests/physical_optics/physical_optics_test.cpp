#include "physical_optics/physical_optics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "accurate/efficiency_budget.h"
#include "accurate/ring_focus_example.h"
#include "feeds/gaussian_feed.h"
#include "geometry/conics.h"
#include "geometry/design.h"
#include "physical_optics/dyadic_kernel.h"
#include "physical_optics/figure_fields.h"
#include "physical_optics/generatrix.h"
#include "physical_optics/ring_kernel.h"

namespace gregorian {
namespace physical_optics_test {

using C = std::complex<double>;
constexpr double kPi = std::numbers::pi;

// The field of a current element as coefficients of the meridian (read at
// phi = 0 and at phi = 90 degrees, where rho^ = y^ and phi^ = -x^).
BorField elementBorField(double rho, double z, const Point3& source,
                         const Complex3& moment, double k) {
  const ElementField f0 = elementField({rho, 0.0, z}, source, moment, k);
  const ElementField f90 = elementField({0.0, rho, z}, source, moment, k);
  return {f0.e[0], -f90.e[0], f0.e[2], f90.h[1], f0.h[1], f90.h[2]};
}

double largestDifference(const BorField& a, const BorField& b, double& scale) {
  const C x[6] = {a.eRho, a.ePhi, a.eZ, a.hRho, a.hPhi, a.hZ};
  const C y[6] = {b.eRho, b.ePhi, b.eZ, b.hRho, b.hPhi, b.hZ};
  double worst = 0.0;
  scale = 0.0;
  for (int i = 0; i < 6; ++i) {
    worst = std::max(worst, std::abs(x[i] - y[i]));
    scale = std::max(scale, std::abs(y[i]));
  }
  return worst;
}

// A dipole along x a height h in front of a flat disc: the physical-optics
// currents of the disc radiate, in front of it, the field of the dipole's
// image (reversed, h behind the plane), up to the disc edge's diffraction.
// A wrong kernel term, normal or current sign is off by the whole field.
TEST(FlatPlateTest, PhysicalOpticsOfALargeDiscIsTheImage) {
  const double k = 2.0 * kPi;  // wavelength 1
  const double h = 2.0, radius = 40.0;
  const Point3 dipole{0.0, 0.0, -h};
  const Complex3 along{C(1.0), C(0.0), C(0.0)};
  const GaussRule rule = gaussLegendre(kPanelNodes);
  const int panels = static_cast<int>(radius);
  std::vector<SurfaceNode> nodes;
  std::vector<BorCurrent> currents;
  for (int p = 0; p < panels; ++p) {
    for (int i = 0; i < kPanelNodes; ++i) {
      const double half = 0.5 * radius / panels;
      const SurfaceNode node{half * (2 * p + 1 + rule.nodes[i]), 0.0, 0.0, -1.0,
                             half * rule.weights[i]};
      nodes.push_back(node);
      currents.push_back(
          physicalOpticsCurrent(node, elementBorField(node.rho, 0.0, dipole, along, k)));
    }
  }
  const std::vector<MeridianFieldPoint> points = {
      {0.0, -1.0}, {1.5, -0.5}, {0.5, -4.0}, {3.0, -2.5}};
  const RingSources disc = ringSources(nodes, currents, k, 16, points);
  for (const auto& [rho, z] : points) {
    SCOPED_TRACE(testing::Message() << "rho " << rho << " z " << z);
    const BorField image =
        elementBorField(rho, z, {0.0, 0.0, h}, {C(-1.0), C(0.0), C(0.0)}, k);
    double scale = 0.0;
    const double worst = largestDifference(ringField(disc, rho, z, k), image, scale);
    EXPECT_LT(worst / scale, 0.005);
  }
}

}  // namespace physical_optics_test
}  // namespace gregorian

namespace gregorian {
namespace physical_optics_test {

// The README's ring-focus example (F = 540, D = 1800, Ds = 180 mm, feed
// angle 120 degrees, the dialog's law 12 dB down at half of 110 degrees).
PoRequest exampleRequest(double ghz) {
  PoRequest r;
  r.frequencyGHz = ghz;
  r.metresPerUnit = 0.001;
  return r;
}

PoAntenna exampleAntenna(double ghz, const FeedModel& feed) {
  return solveAntenna(ringFocusDesign(), feed, {}, wavelengthInUnit(ghz, 0.001), {}, 0);
}

// The power of a far field E = A cos(phi) theta^ - B sin(phi) phi^ over the
// sphere, 1/2 pi int (|A|^2 + |B|^2) sin(theta), by Gauss-Legendre panels
// a tenth of a lobe wide.
template <typename Field>
double radiatedPower(const Field& field, int panels) {
  const GaussRule rule = gaussLegendre(kPanelNodes);
  double sum = 0.0;
  const double h = kPi / panels;
  for (int p = 0; p < panels; ++p) {
    for (int i = 0; i < kPanelNodes; ++i) {
      const double theta = h * (p + 0.5 * (rule.nodes[i] + 1.0));
      const FarField f = field(theta);
      sum +=
          0.5 * h * rule.weights[i] * (std::norm(f.a) + std::norm(f.b)) * std::sin(theta);
    }
  }
  return 0.5 * kPi * sum;
}

// A perfect conductor absorbs nothing: the feed with the subreflector, and
// the whole antenna, radiate the feed's power. Physical optics keeps this
// only approximately, its currents stopping dead at the rims, and ever more
// closely as the subreflector grows (at 12, 24 and 48 GHz it holds 7.2, 14.4
// and 28.8 wavelengths: 3.1, 1.0 and 0.33 % too much; the whole antenna at
// 12 GHz 2.5 %); a wrong
// normalisation, kernel or current is off by far more. The power the feed
// sends into the subreflector is the feed's power inside its cone.
TEST(EnergyTest, PowerInterceptedIsPowerReradiated) {
  const BeamwidthFeed feed = ringFocusFeed();
  const double edge = exactSurfaces(ringFocusDesign()).feedHalfAngle;
  double previousExcess = 1.0;
  for (const double ghz : {12.0, 24.0, 48.0}) {
    SCOPED_TRACE(testing::Message() << ghz << " GHz");
    const PoAntenna a = exampleAntenna(ghz, feed);
    const double feedPower = kPi * a.feedPowerIntegral;
    EXPECT_NEAR(a.sub.incidentPower / feedPower, feed.accuratePowerInsideCone(edge),
                1e-6);
    const double radiated = radiatedPower(
        [&](double t) {
          return feedFarFieldAB(a.feed, t) +
                 surfaceFarField(a.sub.nodes, a.sub.currents, a.feed.k, t);
        },
        1600);
    const double excess = radiated / feedPower - 1.0;
    EXPECT_GT(excess, 0.0);
    EXPECT_LT(excess, 0.5 * previousExcess);
    EXPECT_LT(excess, 0.035 * 12.0 / ghz);
    previousExcess = excess;
  }
  const PoAntenna whole = exampleAntenna(12.0, feed);
  EXPECT_NEAR(radiatedPower([&](double t) { return whole.farField(t); }, 600) /
                  (kPi * whole.feedPowerIntegral),
              1.0, 0.03);
}

// Reference: tests/physical_optics/reference_po.py, a brute-force surface
// sum in three dimensions (no body-of-revolution reduction, no Bessel
// functions), 8 nodes per wavelength and k rho + 24 azimuths on each
// surface:
//   python3 tests/physical_optics/reference_po.py --ghz 5 --angles 0:20:2
// At 5 GHz the subreflector is 3 wavelengths across, the main reflector 30.
TEST(BodyOfRevolutionTest, SmallCaseAgainstBruteForceSurfaceSum) {
  struct Row {
    double angle, coE, coH, coDiagonal, crossDiagonal;
  };
  constexpr Row kRows[] = {{0.0, 37.2011, 37.2011, 37.2011, -1e9},
                           {2.0, 22.2668, 21.8756, 21.6125, 12.1254},
                           {4.0, 20.3890, 21.3994, 20.8537, 2.9476},
                           {6.0, 9.0587, 10.0599, 9.5517, -11.2064},
                           {8.0, 2.5269, 3.1963, 2.8298, -17.0204},
                           {10.0, -4.2089, -7.4713, -5.8380, -17.3353},
                           {12.0, 3.8245, 2.7290, 3.2899, -19.8004},
                           {14.0, 3.5022, 3.2644, 3.3840, -33.4230},
                           {16.0, 2.1573, 0.6605, 1.4117, -17.0511},
                           {18.0, -2.2726, -0.9748, -1.6264, -20.9066},
                           {20.0, -0.4342, -0.0483, -0.3063, -18.2430}};
  std::vector<double> angles;
  for (const Row& row : kRows) angles.push_back(row.angle);
  const BeamwidthFeed feed = ringFocusFeed();
  const PoResult r =
      computePhysicalOptics(ringFocusDesign(), feed, exampleRequest(5.0), angles);
  ASSERT_TRUE(r.warnings.empty());
  ASSERT_EQ(r.rows.size(), angles.size());
  for (std::size_t i = 0; i < angles.size(); ++i) {
    SCOPED_TRACE(testing::Message() << angles[i] << " degrees");
    EXPECT_NEAR(r.rows[i].coDbi[0], kRows[i].coE, 2e-4);
    EXPECT_NEAR(r.rows[i].coDbi[1], kRows[i].coH, 2e-4);
    EXPECT_NEAR(r.rows[i].coDbi[2], kRows[i].coDiagonal, 2e-4);
    // On the axis the cross-polar field vanishes by symmetry.
    if (i == 0) {
      EXPECT_EQ(r.rows[i].crossDbi[2], -std::numeric_limits<double>::infinity());
    } else {
      EXPECT_NEAR(r.rows[i].crossDbi[2], kRows[i].crossDiagonal, 2e-4);
    }
    EXPECT_EQ(r.rows[i].crossDbi[0], -std::numeric_limits<double>::infinity());
  }
  EXPECT_NEAR(r.figures.main_spillover_efficiency, 0.77606, 1e-5);
}

// The README's example at 12 GHz against the same brute-force sum:
//   python3 tests/physical_optics/reference_po.py --ghz 12
// (2256 samples of the subreflector, 82,328 of the main reflector; about
// two minutes).
TEST(BodyOfRevolutionTest, ExampleAgainstBruteForceSurfaceSum) {
  const BeamwidthFeed feed = ringFocusFeed();
  const PoResult r =
      computePhysicalOptics(ringFocusDesign(), feed, exampleRequest(12.0), {});
  ASSERT_TRUE(r.warnings.empty());
  const PoFigures& f = r.figures;
  EXPECT_EQ(f.frequency_ghz, 12.0);
  EXPECT_NEAR(f.gain_dbi, 45.6486, 1e-4);
  EXPECT_NEAR(f.aperture_efficiency, 0.71662, 1e-5);
  EXPECT_NEAR(f.spillover_efficiency, 0.972746, 1e-6);
  EXPECT_NEAR(f.main_spillover_efficiency, 0.87208, 1e-5);
  EXPECT_NEAR(f.half_power_beamwidth_e_deg, 0.82384, 1e-5);
  EXPECT_NEAR(f.half_power_beamwidth_h_deg, 0.82277, 1e-5);
  EXPECT_NEAR(f.first_sidelobe_e_db, -13.69552, 1e-4);
  EXPECT_NEAR(f.first_sidelobe_h_db, -13.05599, 1e-4);
  EXPECT_NEAR(f.cross_polar_peak_db, -36.00577, 1e-4);
  // The largest lobe of the three planes is the H plane's first.
  EXPECT_EQ(f.peak_sidelobe_db, f.first_sidelobe_h_db);
  EXPECT_EQ(f.blockage_db, 0.0);
  // The accurate budget's gain, for comparison (tests/budget).
  EXPECT_NEAR(f.go_gain_dbi, 46.689750859693777, 1e-10);
}

// The sampling rule holds every figure: doubling the nodes per wavelength
// and the azimuths' margin moves none of them by 0.01 dB (or a beamwidth by
// 1e-4 of itself), at the smallest and the largest frequency of the
// example's checks.
TEST(ConvergenceTest, DoubledSamplingMovesNoFigureBeyondAHundredthOfADecibel) {
  const BeamwidthFeed feed = ringFocusFeed();
  for (const double ghz : {12.0, 48.0}) {
    SCOPED_TRACE(testing::Message() << ghz << " GHz");
    PoRequest fine = exampleRequest(ghz);
    fine.sampling.pointsPerWavelength *= 2.0;
    fine.sampling.azimuthMargin *= 2;
    const PoFigures a =
        computePhysicalOptics(ringFocusDesign(), feed, exampleRequest(ghz), {}).figures;
    const PoFigures b = computePhysicalOptics(ringFocusDesign(), feed, fine, {}).figures;
    EXPECT_GT(b.samples.kernel_evaluations, 3.0 * a.samples.kernel_evaluations);
    const double decibels[][2] = {{a.gain_dbi, b.gain_dbi},
                                  {a.first_sidelobe_e_db, b.first_sidelobe_e_db},
                                  {a.first_sidelobe_h_db, b.first_sidelobe_h_db},
                                  {a.peak_sidelobe_db, b.peak_sidelobe_db},
                                  {a.cross_polar_peak_db, b.cross_polar_peak_db},
                                  {a.blockage_db, b.blockage_db}};
    for (const auto& pair : decibels) EXPECT_NEAR(pair[0], pair[1], 0.01);
    EXPECT_NEAR(a.half_power_beamwidth_e_deg / b.half_power_beamwidth_e_deg, 1.0, 1e-4);
    EXPECT_NEAR(a.half_power_beamwidth_h_deg / b.half_power_beamwidth_h_deg, 1.0, 1e-4);
  }
}

// Diffraction matters less as the antenna grows in wavelengths: on one
// geometry the PO gain stays below the geometric-optics gain and
// approaches it, each doubling of the frequency closing at least a third
// of the gap (1.04, 0.59 and 0.33 dB at 12, 24 and 48 GHz).
TEST(GeometricOpticsLimitTest, GainApproachesTheBudgetsAsFrequencyGrows) {
  const BeamwidthFeed feed = ringFocusFeed();
  double previousGap = std::numeric_limits<double>::infinity();
  for (const double ghz : {12.0, 24.0, 48.0}) {
    SCOPED_TRACE(testing::Message() << ghz << " GHz");
    const PoFigures f =
        computePhysicalOptics(ringFocusDesign(), feed, exampleRequest(ghz), {}).figures;
    const double gap = f.go_gain_dbi - f.gain_dbi;
    EXPECT_GT(gap, 0.0);
    EXPECT_LT(gap, previousGap * 2.0 / 3.0);
    previousGap = gap;
  }
  EXPECT_LT(previousGap, 0.4);
}

// Each main-reflector node and far-field direction is one thread's work
// alone: the same bits on one thread as on several.
TEST(PhysicalOpticsTest, SameBitsOnOneThreadAndOnSeveral) {
  const BeamwidthFeed feed = ringFocusFeed();
  PoRequest one = exampleRequest(5.0), three = exampleRequest(5.0);
  one.threads = 1;
  three.threads = 3;
  const std::vector<double> angles = {0.0, 1.0, 7.5, 30.0, 120.0};
  const PoResult a = computePhysicalOptics(ringFocusDesign(), feed, one, angles);
  const PoResult b = computePhysicalOptics(ringFocusDesign(), feed, three, angles);
  EXPECT_EQ(a.figures.gain_dbi, b.figures.gain_dbi);
  EXPECT_EQ(a.figures.cross_polar_peak_db, b.figures.cross_polar_peak_db);
  EXPECT_EQ(a.figures.half_power_beamwidth_h_deg, b.figures.half_power_beamwidth_h_deg);
  for (std::size_t i = 0; i < angles.size(); ++i) {
    EXPECT_EQ(a.rows[i].coDbi, b.rows[i].coDbi);
    EXPECT_EQ(a.rows[i].crossDbi, b.rows[i].crossDbi);
  }
}

// An obstruction wider than the subreflector shadows the main reflector's
// centre: the gain falls by about what geometric optics says (the budget's
// blockage efficiency: -0.08, -0.19 and -0.50 dB for 270, 360 and 540 mm at
// 12 GHz; PO lights the centre a little less, so it loses a little less).
TEST(PhysicalOpticsTest, ObstructionCostsAboutWhatGeometricOpticsSays) {
  const BeamwidthFeed feed = ringFocusFeed();
  const PoFigures open =
      computePhysicalOptics(ringFocusDesign(), feed, exampleRequest(12.0), {}).figures;
  for (const double diameter : {270.0, 360.0, 540.0}) {
    SCOPED_TRACE(testing::Message() << diameter << " mm");
    PoRequest blocked = exampleRequest(12.0);
    blocked.inputs.blockageDiameter = diameter;
    const PoFigures f =
        computePhysicalOptics(ringFocusDesign(), feed, blocked, {}).figures;
    const double goBlockage =
        10.0 * std::log10(computeFeedBudget(ringFocusDesign(), feed, blocked.inputs,
                                            wavelengthInUnit(12.0, 0.001))
                              .blockageEfficiency);
    EXPECT_LT(f.blockage_db, 0.0);
    EXPECT_NEAR(f.blockage_db, goBlockage, 0.07);
    // The obstruction's panel edge moves the unblocked sum by sampling only.
    EXPECT_NEAR(f.gain_dbi - f.blockage_db, open.gain_dbi, 1e-3);
  }
}

// What the analysis refuses, one line naming the value, and no figures.
TEST(PhysicalOpticsTest, RefusesWhatItCannotAnalyse) {
  struct Case {
    const char* label;
    DesignInputs design;
    double ghz;
    std::optional<double> blockage;
    double offset;
    const char* says;
  };
  const DesignInputs example{540.0f, 1800.0f, 180.0f, -120.0f};
  const Case cases[] = {
      {"subreflector under 2 wavelengths", example, 3.0, {}, 0.0, "1.80125"},
      {"impossible design",
       {540.0f, 1800.0f, 1900.0f, -120.0f},
       12.0,
       {},
       0.0,
       "impossible"},
      {"more than a day of work", example, 30000.0, {}, 0.0, "more than a day"},
      {"no frequency", example, 0.0, {}, 0.0, "wavelength"},
      {"phase centre beyond the subreflector", example, 12.0, {}, 400.0, "400"},
      {"negative obstruction", example, 12.0, -5.0, 0.0, "-5"},
  };
  const BeamwidthFeed feed = ringFocusFeed();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    PoRequest request = exampleRequest(c.ghz);
    request.inputs.blockageDiameter = c.blockage;
    request.inputs.phaseCentreOffset = c.offset;
    const PoResult r = computePhysicalOptics(computeDesign(c.design, 0.0f).design, feed,
                                             request, {0.0, 1.0});
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_NE(r.warnings[0].find(c.says), std::string::npos) << r.warnings[0];
    EXPECT_TRUE(std::isnan(r.figures.gain_dbi));
    EXPECT_TRUE(std::isnan(r.figures.cross_polar_peak_db));
    EXPECT_TRUE(r.rows.empty());
  }
}

// A feed whose H plane has its own pattern: the same pattern given twice is
// the balanced feed to the bit; a different one keeps the power bookkeeping
// (the flux into the subreflector is the share of the mean of both planes'
// power inside its cone) and, unbalanced, radiates more cross-polar power.
TEST(PhysicalOpticsTest, FeedWithItsOwnHPlanePattern) {
  const BeamwidthFeed feed = ringFocusFeed();
  const BeamwidthFeed same = ringFocusFeed();
  const GaussianFeed wider(10.0, 60.0);
  const PoResult balanced =
      computePhysicalOptics(ringFocusDesign(), feed, exampleRequest(12.0), {1.0});
  PoRequest twice = exampleRequest(12.0);
  twice.hPlaneFeed = &same;
  const PoResult again = computePhysicalOptics(ringFocusDesign(), feed, twice, {1.0});
  EXPECT_EQ(again.figures.gain_dbi, balanced.figures.gain_dbi);
  EXPECT_EQ(again.rows[0].crossDbi, balanced.rows[0].crossDbi);

  PoRequest unbalanced = exampleRequest(12.0);
  unbalanced.hPlaneFeed = &wider;
  const PoResult r = computePhysicalOptics(ringFocusDesign(), feed, unbalanced, {});
  ASSERT_TRUE(r.warnings.empty());
  EXPECT_GT(r.figures.cross_polar_peak_db, balanced.figures.cross_polar_peak_db + 3.0);
  const PoAntenna a = solveAntenna(ringFocusDesign(), feed, {},
                                   wavelengthInUnit(12.0, 0.001), {}, 0, &wider);
  EXPECT_NEAR(a.sub.incidentPower / (kPi * a.feedPowerIntegral),
              r.figures.spillover_efficiency, 1e-6);
  EXPECT_GT(
      std::abs(r.figures.spillover_efficiency - balanced.figures.spillover_efficiency),
      1e-3);
}

// The results' keys, exactly as engineers' scripts will read them, each
// naming its own field.
TEST(PhysicalOpticsTest, FigureKeysNameTheirFields) {
  const std::vector<std::string> keys = {"frequency_ghz",
                                         "gain_dbi",
                                         "go_gain_dbi",
                                         "aperture_efficiency",
                                         "spillover_efficiency",
                                         "main_spillover_efficiency",
                                         "blockage_db",
                                         "half_power_beamwidth_e_deg",
                                         "half_power_beamwidth_h_deg",
                                         "first_sidelobe_e_db",
                                         "first_sidelobe_h_db",
                                         "peak_sidelobe_db",
                                         "cross_polar_peak_db"};
  ASSERT_EQ(std::size(kPoFigureFields), keys.size());
  PoFigures f;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(kPoFigureFields[i].key, keys[i]);
    f.*kPoFigureFields[i].value = static_cast<double>(i);
  }
  EXPECT_EQ(f.frequency_ghz, 0.0);
  EXPECT_EQ(f.gain_dbi, 1.0);
  EXPECT_EQ(f.main_spillover_efficiency, 5.0);
  EXPECT_EQ(f.half_power_beamwidth_h_deg, 8.0);
  EXPECT_EQ(f.cross_polar_peak_db, 12.0);
}

}  // namespace physical_optics_test
}  // namespace gregorian
