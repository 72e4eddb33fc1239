/*
 * Decides whether a physical-optics analysis can run, then solves it. physicalOpticsRefusals
 * collects every reason against the inputs and estimates the cost only when no other reason
 * stands. solveAntenna, meant for inputs with no refusal, samples both reflectors, splits the main
 * reflector at the blockage radius into lit and shadowed parts, and computes their currents from
 * the subreflector's. farField sums the contributions of the feed, the subreflector and the main
 * reflector; gainDbi turns a component into dBi against the feed's power.
 */
#include "physical_optics/antenna.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/conics.h"
#include "geometry/design.h"
#include "physical_optics/generatrix.h"
#include "physical_optics/ring_kernel.h"

namespace gregorian {

namespace {

// A subreflector below this many wavelengths across is no optical surface:
// its currents are nothing like 2 n x H.
constexpr double kSmallestSubreflector = 2.0;
// About a day of kernel evaluations at the measured cost (ring_kernel.h),
// and the memory the subreflector's rings may take.
constexpr double kMostKernelEvaluations = 1e13;
constexpr double kMostRingBytes = 4e9;
// Fifteen doubles, 120 bytes, per ring sample: the memory bound allows about 33 million samples.
constexpr double kRingSampleBytes = 15.0 * sizeof(double);

std::string number(double x) {
  char text[32];
  // Six significant digits, so 1e13 prints as 1e+13.
  std::snprintf(text, sizeof text, "%.6g", x);
  return text;
}

double blockRadiusOf(const ExactSurfaces& s, const BudgetInputs& inputs) {
  // Without a blockage the shadow ends at the subreflector's radius, so no shadowed part is
  // sampled. Otherwise half the diameter is clamped between that radius and the rim, so an
  // obstruction wider than the dish shadows all of it.
  if (!inputs.blockageDiameter) return s.innerRadius;
  return std::clamp(0.5 * *inputs.blockageDiameter, s.innerRadius, s.rimRadius);
}

// The ring samples of the subreflector, counted from its radius at each
// planned node (the panels' nodes lie at most at the rim radius).
double plannedRingSamples(const ExactSurfaces& s, double k, double subNodes, int margin) {
  const double rimRho =
      subreflectorRadius(s, s.feedHalfAngle).r * std::sin(s.feedHalfAngle);
  // Example: k times the rim radius of 1000 and a margin of 12 give 0.5*1012 + 2 = 508 samples per
  // node; 200 nodes give 101,600.
  return subNodes * (0.5 * (k * rimRho + margin) + 2.0);
}

std::vector<std::string> samplingRefusals(const ExactSurfaces& s,
                                          const BudgetInputs& inputs, double wavelength,
                                          const PoSampling& sampling) {
  std::vector<std::string> out;
  const double k = 2.0 * std::numbers::pi / wavelength;
  const double subNodes =
      plannedNodes(s, subreflectorCurve(s), wavelength, sampling.pointsPerWavelength);
  const double mainNodes =
      plannedNodes(s, mainReflectorCurve(s, s.innerRadius, s.rimRadius), wavelength,
                   sampling.pointsPerWavelength) +
      (inputs.blockageDiameter ? kPanelNodes : 0);
  const double rings = plannedRingSamples(s, k, subNodes, sampling.azimuthMargin);
  const double evaluations = rings * mainNodes;
  // The test is written as not-at-most so that a NaN estimate is refused too. Only one cost
  // refusal is given, because memory is checked only when the time passes.
  if (!(evaluations <= kMostKernelEvaluations)) {
    out.push_back("physical optics would take " + number(evaluations) +
                  " kernel evaluations, more than a day of work: refused");
  } else if (!(rings * kRingSampleBytes <= kMostRingBytes)) {
    out.push_back("physical optics would need " + number(rings * kRingSampleBytes / 1e9) +
                  " GB for the subreflector's rings: refused");
  }
  return out;
}

}  // namespace

std::vector<std::string> physicalOpticsRefusals(
    const GregorianDesign& design, const FeedModel& feed, const BudgetInputs& inputs,
    double wavelength, const PoSampling& sampling, const FeedModel* hPlane) {
  std::vector<std::string> out;
  // Every later check divides by the wavelength, so a bad one is returned as the only reason.
  if (!(std::isfinite(wavelength) && wavelength > 0.0)) {
    return {"wavelength " + number(wavelength) + " is no positive length"};
  }
  const ExactSurfaces s = exactSurfaces(design);
  const std::string_view fault = surfacesFault(s);
  // Nothing more can be measured on impossible surfaces, so this case also returns alone.
  if (!designIsFinite(design) || !fault.empty()) {
    return {"the design is impossible" +
            (fault.empty() ? "" : ": " + std::string(fault))};
  }
  for (const FeedModel* model : {&feed, hPlane}) {
    if (!model) continue;
    for (const std::string& why : model->unphysical()) out.push_back(why);
  }
  // The subreflector's radius is innerRadius, where the main reflector begins: 0.05 against a
  // wavelength of 0.01 is 10 wavelengths.
  const double subDiameterWavelengths = 2.0 * s.innerRadius / wavelength;
  if (!(subDiameterWavelengths >= kSmallestSubreflector)) {
    out.push_back(
        "subreflector of " + number(subDiameterWavelengths) +
        " wavelengths, under 2: physical optics needs one of a few wavelengths");
  }
  const double vertex = s.feedHeight + subreflectorRadius(s, 0.0).r;
  const double centre = s.feedHeight + inputs.phaseCentreOffset;
  // The feed must lie below the subreflector's vertex on the axis; a non-finite offset is refused
  // as well.
  if (!(std::isfinite(inputs.phaseCentreOffset) && centre < vertex)) {
    out.push_back("phase centre offset " + number(inputs.phaseCentreOffset) +
                  " puts the feed at or beyond the subreflector");
  }
  if (inputs.blockageDiameter &&
      !(std::isfinite(*inputs.blockageDiameter) && *inputs.blockageDiameter >= 0.0)) {
    out.push_back("blockage diameter " + number(*inputs.blockageDiameter) +
                  " is no length");
  }
  // This is the rim's angle seen from the moved phase centre. The offset is taken off the axial
  // distance, so a positive offset widens the angle each feed must cover.
  const double edge =
      std::atan2(subreflectorRadius(s, s.feedHalfAngle).r * std::sin(s.feedHalfAngle),
                 subreflectorRadius(s, s.feedHalfAngle).r * std::cos(s.feedHalfAngle) -
                     inputs.phaseCentreOffset);
  for (const FeedModel* model : {&feed, hPlane}) {
    if (!model) continue;
    if (std::string why = model->coverageFault(edge); !why.empty()) out.push_back(why);
  }
  if (!(sampling.pointsPerWavelength >= 1.0 && sampling.pointsPerWavelength <= 1000.0)) {
    out.push_back("points per wavelength " + number(sampling.pointsPerWavelength) +
                  " outside 1 to 1000");
  }
  if (!(sampling.azimuthMargin >= 0 && sampling.azimuthMargin <= 10000)) {
    out.push_back("azimuth margin " + number(sampling.azimuthMargin) +
                  " outside 0 to 10000");
  }
  // The cost estimate needs valid sampling and surfaces, so it runs only when nothing else was
  // refused.
  if (out.empty()) out = samplingRefusals(s, inputs, wavelength, sampling);
  return out;
}

PoAntenna solveAntenna(const GregorianDesign& design, const FeedModel& feed,
                       const BudgetInputs& inputs, double wavelength,
                       const PoSampling& sampling, int threads, const FeedModel* hPlane) {
  const ExactSurfaces s = exactSurfaces(design);
  PoAntenna a;
  a.wavelength = wavelength;
  a.diameter = 2.0 * s.rimRadius;
  a.feed = {&feed, hPlane, s.feedHeight + inputs.phaseCentreOffset,
            2.0 * std::numbers::pi / wavelength};
  a.feedPowerIntegral = feedPowerIntegral(a.feed);
  const double ppw = sampling.pointsPerWavelength;
  a.sub =
      subreflectorCurrents(sampleCurve(s, subreflectorCurve(s), wavelength, ppw), a.feed);
  const double block = blockRadiusOf(s, inputs);
  std::vector<SurfaceNode> lit, shadowed;
  // The lit part exists only when the block is inside the rim, and the shadowed part only when it
  // is beyond the inner radius; with no blockage the shadowed list stays empty.
  if (block < s.rimRadius) {
    lit = sampleCurve(s, mainReflectorCurve(s, block, s.rimRadius), wavelength, ppw);
  }
  if (block > s.innerRadius) {
    shadowed =
        sampleCurve(s, mainReflectorCurve(s, s.innerRadius, block), wavelength, ppw);
  }
  // The main reflector's currents are computed from the subreflector's, which is why a.sub is
  // filled first.
  MainCurrents main = mainReflectorCurrents(std::move(lit), std::move(shadowed), a.sub,
                                            a.feed, sampling.azimuthMargin, threads);
  a.mainLit = std::move(main.lit);
  a.mainShadowed = std::move(main.shadowed);
  a.ringSamples = main.ringSamples;
  a.largestRingAzimuths = main.largestRingAzimuths;
  // Each lit and shadowed node evaluates the kernel once per ring sample.
  a.kernelEvaluations = a.ringSamples * static_cast<double>(a.mainLit.nodes.size() +
                                                            a.mainShadowed.nodes.size());
  return a;
}

FarField PoAntenna::farField(double theta, bool withShadowed) const {
  FarField f = feedFarFieldAB(feed, theta) +
               surfaceFarField(sub.nodes, sub.currents, feed.k, theta) +
               surfaceFarField(mainLit.nodes, mainLit.currents, feed.k, theta);
  if (withShadowed) {
    f = f + surfaceFarField(mainShadowed.nodes, mainShadowed.currents, feed.k, theta);
  }
  return f;
}

double PoAntenna::gainDbi(std::complex<double> component) const {
  // Example: 2|c|^2 equal to a thousand times feedPowerIntegral gives 30 dBi.
  return 10.0 * std::log10(2.0 * std::norm(component) / feedPowerIntegral);
}

}  // namespace gregorian
