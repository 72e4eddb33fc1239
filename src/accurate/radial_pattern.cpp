#include "accurate/radial_pattern.h"

#include <math.h>  // j0

#include <algorithm>
#include <boost/math/quadrature/gauss.hpp>
#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <boost/math/special_functions/bessel.hpp>
#include <boost/math/tools/minima.hpp>
#include <boost/math/tools/roots.hpp>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <queue>
#include <utility>
#include <vector>

namespace gregorian {

namespace {

constexpr double kPanelTolerance = 1e-10;
constexpr int kMaxPanelDepth = 40;
// A bound on the work whatever the aperture: 60,000 nodes; the apertures of
// a design need a few hundred, up to a few thousand for a measured pattern
// of many rows.
constexpr int kMaxPanels = 4000;
// Landau's constant, rounded up: |J1(x)| <= 0.7857468704 x^(-1/3).
constexpr double kLandauJ1 = 0.7858;
// What the variation of g summed over the nodes is multiplied by.
constexpr double kVariationMargin = 2.0;
// Above its axial value by more than rounding: the beam is off the axis.
constexpr double kAxialExcess = 1e-9;
constexpr std::uintmax_t kMaxIterations = 200;
// Brent's method finds a minimum's abscissa to about the square root of
// the precision.
constexpr int kBrentBits = std::numeric_limits<double>::digits / 2;

using Kronrod = boost::math::quadrature::gauss_kronrod<double, 15>;
using Gauss = boost::math::quadrature::gauss<double, 7>;

// J0 in double: the default policy would widen double to long double,
// several times slower for no accuracy that the sums can use. A NaN
// argument gives NaN rather than an exception.
using DoublePolicy = boost::math::policies::policy<
    boost::math::policies::promote_double<false>,
    boost::math::policies::domain_error<boost::math::policies::ignore_error>,
    boost::math::policies::evaluation_error<boost::math::policies::ignore_error>>;

double besselJ0(double x) { return boost::math::cyl_bessel_j(0, x, DoublePolicy()); }

struct Node {
  double scaledRadius = 0.0;
  std::complex<double> weight;
};

// The aperture field itself, A exp(j phi), at a point: the field density
// over the power density, A r |dr/dt| |A|^2 r |dr/dt| / |A r dr/dt|^2.
// Where the density vanishes (the rim, where the axial ray lands; a disc's
// centre) it is taken as 0, which can only add to a variation summed over
// it.
struct ApertureSample {
  double radius = 0.0;
  std::complex<double> amplitude;
};

ApertureSample sampleOf(const AperturePoint& p) {
  const double density = std::norm(p.field);
  return {p.radius,
          density > 0.0 ? p.field * (p.power / density) : std::complex<double>()};
}

// One 15-point panel: its nodes, and the Kronrod-Gauss differences of the
// two probe integrals.
struct Panel {
  double from = 0.0;
  double to = 0.0;
  int depth = 0;
  std::vector<Node> nodes;
  std::vector<ApertureSample> samples;
  double fieldError = 0.0;
  double probeError = 0.0;
  double magnitude = 0.0;  // the panel's integral of |field|
};

Panel evaluatePanel(const ApertureFunction& aperture, double from, double to, int depth,
                    double radiusScale, double probeScale) {
  Panel panel{from, to, depth, {}, {}, 0.0, 0.0, 0.0};
  const double mid = (from + to) / 2.0;
  const double half = (to - from) / 2.0;
  const auto& x = Kronrod::abscissa();
  const auto& wk = Kronrod::weights();
  const auto& wg = Gauss::weights();
  std::complex<double> kronrod;
  std::complex<double> gauss;
  std::complex<double> probeKronrod;
  std::complex<double> probeGauss;
  for (std::size_t i = 0; i < x.size(); ++i) {
    for (const double sign : {1.0, -1.0}) {
      if (i == 0 && sign < 0.0) continue;
      const AperturePoint p = aperture.at(mid + sign * half * x[i]);
      const double rho = radiusScale * p.radius;
      const std::complex<double> probe = p.field * besselJ0(probeScale * rho);
      panel.nodes.push_back({rho, p.field * (wk[i] * half)});
      panel.samples.push_back(sampleOf(p));
      kronrod += p.field * wk[i];
      probeKronrod += probe * wk[i];
      panel.magnitude += std::abs(p.field) * wk[i] * half;
      // The 7 Gauss nodes are the even ones of the 15.
      if (i % 2 == 0) {
        gauss += p.field * wg[i / 2];
        probeGauss += probe * wg[i / 2];
      }
    }
  }
  panel.fieldError = std::abs(kronrod - gauss) * half;
  panel.probeError = std::abs(probeKronrod - probeGauss) * half;
  return panel;
}

struct PanelScales {
  double radius = 0.0;  // rho = radius * r
  double probe = 0.0;   // the probe's J0 argument over rho
};

// Splits [from, to] into panels at most maxRhoWidth wide in rho.
void narrowPanels(const ApertureFunction& aperture, double from, double to, int depth,
                  const PanelScales& scales, double maxRhoWidth,
                  std::vector<Panel>& panels) {
  const double rhoWidth =
      std::fabs(aperture.at(to).radius - aperture.at(from).radius) * scales.radius;
  if (rhoWidth > maxRhoWidth && depth < kMaxPanelDepth &&
      static_cast<int>(panels.size()) < kMaxPanels) {
    const double mid = (from + to) / 2.0;
    narrowPanels(aperture, from, mid, depth + 1, scales, maxRhoWidth, panels);
    narrowPanels(aperture, mid, to, depth + 1, scales, maxRhoWidth, panels);
    return;
  }
  panels.push_back(evaluatePanel(aperture, from, to, depth, scales.radius, scales.probe));
}

// |g(a)| a^(2/3) + |g(b)| b^(2/3) + int |g'(r)| r^(2/3) dr over the lit
// ring, from samples of g in any order that include both ends.
double variationBound(std::vector<ApertureSample> samples) {
  std::sort(samples.begin(), samples.end(),
            [](const ApertureSample& p, const ApertureSample& q) {
              return p.radius < q.radius;
            });
  const auto weight = [](double r) { return std::cbrt(r * r); };
  const ApertureSample& inner = samples.front();
  const ApertureSample& outer = samples.back();
  double variation = 0.0;
  for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
    variation += std::abs(samples[i + 1].amplitude - samples[i].amplitude) *
                 weight(samples[i + 1].radius);
  }
  return std::abs(inner.amplitude) * weight(inner.radius) +
         std::abs(outer.amplitude) * weight(outer.radius) + kVariationMargin * variation;
}

}  // namespace

RadialPattern::RadialPattern(const ApertureFunction& aperture, double blockRadius,
                             double uLimit) {
  const double tBlock = parameterAtRadius(aperture, blockRadius);
  const bool rising =
      aperture.at(aperture.tEnd).radius > aperture.at(aperture.tBegin).radius;
  const double from = rising ? tBlock : aperture.tBegin;
  const double to = rising ? aperture.tEnd : tBlock;
  if (!(to > from)) return;
  // rho = 2r/D, J0's argument pi u rho.
  const PanelScales scales{1.0 / aperture.outerRadius, std::numbers::pi * uLimit};
  std::vector<Panel> start;
  const std::vector<double> ends = smoothPieces(aperture, from, to);
  for (std::size_t i = 0; i + 1 < ends.size(); ++i) {
    narrowPanels(aperture, ends[i], ends[i + 1], 0, scales, 1.0 / uLimit, start);
  }
  double fieldError = 0.0;
  double probeError = 0.0;
  double magnitude = 0.0;
  for (const Panel& p : start) {
    fieldError += p.fieldError;
    probeError += p.probeError;
    magnitude += p.magnitude;
  }
  // Global adaptivity: the panel with the largest differences is bisected
  // until both sums of differences are within the tolerance.
  const auto lessWrong = [](const Panel& p, const Panel& q) {
    return p.fieldError + p.probeError < q.fieldError + q.probeError;
  };
  std::priority_queue<Panel, std::vector<Panel>, decltype(lessWrong)> panels(
      lessWrong, std::move(start));
  const auto unresolved = [&] {
    const double allowed = kPanelTolerance * magnitude;
    return fieldError > allowed || probeError > allowed;
  };
  while (unresolved() && static_cast<int>(panels.size()) < kMaxPanels &&
         panels.top().depth < kMaxPanelDepth) {
    const Panel worst = panels.top();
    panels.pop();
    const double mid = (worst.from + worst.to) / 2.0;
    for (const auto& [lo, hi] : {std::pair(worst.from, mid), std::pair(mid, worst.to)}) {
      Panel half =
          evaluatePanel(aperture, lo, hi, worst.depth + 1, scales.radius, scales.probe);
      fieldError += half.fieldError;
      probeError += half.probeError;
      magnitude += half.magnitude;
      panels.push(std::move(half));
    }
    fieldError -= worst.fieldError;
    probeError -= worst.probeError;
    magnitude -= worst.magnitude;
  }
  resolved_ = !unresolved();
  std::vector<ApertureSample> samples{sampleOf(aperture.at(from)),
                                      sampleOf(aperture.at(to))};
  for (; !panels.empty(); panels.pop()) {
    for (const Node& n : panels.top().nodes) {
      scaledRadius_.push_back(std::numbers::pi * n.scaledRadius);
      weight_.push_back(n.weight);
    }
    samples.insert(samples.end(), panels.top().samples.begin(),
                   panels.top().samples.end());
  }
  outerRadius_ = aperture.outerRadius;
  boundScale_ = kLandauJ1 * variationBound(samples);
}

double RadialPattern::fieldBound(double u) const {
  const double kappa = std::numbers::pi * u / outerRadius_;
  return boundScale_ * std::pow(kappa, -4.0 / 3.0);
}

std::complex<double> RadialPattern::at(double u) const {
  std::complex<double> sum;
  for (std::size_t i = 0; i < weight_.size(); ++i) {
    sum += weight_[i] * besselJ0(u * scaledRadius_[i]);
  }
  return sum;
}

std::complex<double> RadialPattern::quickAt(double u) const {
  std::complex<double> sum;
  for (std::size_t i = 0; i < weight_.size(); ++i) {
    sum += weight_[i] * ::j0(u * scaledRadius_[i]);
  }
  return sum;
}

namespace {

// The search's state: the last three samples and what was found so far.
class BeamScan {
 public:
  BeamScan(const std::function<double(double)>& power, double axial)
      : p_(power), axial_(axial), u2_(0.0), p2_(axial), u1_(0.0), p1_(axial) {}

  // Takes the sample p(u) = pu; false when the search must end with what
  // it has (the shape's reach says why).
  bool take(double u, double pu) {
    if (std::isnan(pu)) return fail();
    if (std::isnan(shape_.firstNullU) && pu > axial_ * (1.0 + kAxialExcess)) {
      shape_ = BeamShape{};
      return false;
    }
    if (std::isnan(shape_.halfPowerU) && p1_ > axial_ / 2.0 && pu <= axial_ / 2.0) {
      std::uintmax_t iterations = kMaxIterations;
      const auto [lo, hi] = boost::math::tools::toms748_solve(
          [&](double v) { return p_(v) - axial_ / 2.0; }, u1_, u, p1_ - axial_ / 2.0,
          pu - axial_ / 2.0, boost::math::tools::eps_tolerance<double>(), iterations);
      shape_.halfPowerU = (lo + hi) / 2.0;
    }
    if (samples_ >= 2 && p1_ < p2_ && p1_ <= pu && std::isnan(shape_.firstNullU)) {
      std::uintmax_t iterations = kMaxIterations;
      shape_.firstNullU =
          boost::math::tools::brent_find_minima(p_, u2_, u, kBrentBits, iterations).first;
    } else if (samples_ >= 2 && p1_ >= p2_ && p1_ > pu &&
               !std::isnan(shape_.firstNullU)) {
      std::uintmax_t iterations = kMaxIterations;
      const auto [at, level] = boost::math::tools::brent_find_minima(
          [&](double v) { return -p_(v); }, u2_, u, kBrentBits, iterations);
      lobe(at, -level);
    }
    u2_ = u1_;
    p2_ = p1_;
    u1_ = u;
    p1_ = pu;
    ++samples_;
    return true;
  }

  // The last sample was on the edge of visible space.
  void atEdge() {
    if (std::isnan(shape_.halfPowerU)) {
      shape_ = BeamShape{};
      shape_.reach = BeamReach::HalfPowerBeyond;
      return;
    }
    if (std::isnan(shape_.firstNullU)) {
      shape_.reach = BeamReach::NullBeyond;
      return;
    }
    // A lobe still rising at the edge is cut there.
    if (samples_ >= 2 && p1_ > p2_) lobe(u1_, p1_);
    shape_.reach = BeamReach::Whole;
  }

  // Whether every lobe from u on lies below the largest found, by the bound
  // of the power from u on. The samples since two back may hold a lobe's
  // top not yet refined.
  bool lobesEndBefore(const std::function<double(double)>& tailBound) const {
    return tailBound && !std::isnan(shape_.firstSidelobePower) &&
           tailBound(u2_) <= shape_.peakSidelobePower;
  }

  BeamShape ended(BeamReach reach) {
    shape_.reach = reach;
    return shape_;
  }
  const BeamShape& shape() const { return shape_; }

 private:
  void lobe(double u, double power) {
    const double relative = power / axial_;
    if (std::isnan(shape_.firstSidelobeU)) {
      shape_.firstSidelobeU = u;
      shape_.firstSidelobePower = relative;
    }
    if (!(relative <= shape_.peakSidelobePower)) {
      shape_.peakSidelobeU = u;
      shape_.peakSidelobePower = relative;
    }
  }

  // A sample without a number: the main beam's figures are kept once its
  // first sidelobe is known, the peak is not.
  bool fail() {
    if (std::isnan(shape_.firstSidelobeU)) {
      shape_ = BeamShape{};
    } else {
      shape_.peakSidelobeU = std::numeric_limits<double>::quiet_NaN();
      shape_.peakSidelobePower = std::numeric_limits<double>::quiet_NaN();
      shape_.reach = BeamReach::SidelobesUnresolved;
    }
    return false;
  }

  const std::function<double(double)>& p_;
  double axial_;
  double u2_;  // two samples back
  double p2_;
  double u1_;
  double p1_;
  int samples_ = 0;
  BeamShape shape_;
};

}  // namespace

BeamShape searchBeam(const std::function<double(double)>& relativePower,
                     double visibleEdge, const std::function<double(double)>& tailBound) {
  if (!(visibleEdge > 0.0 && std::isfinite(visibleEdge))) return {};
  const double axial = relativePower(0.0);
  if (!(axial > 0.0 && std::isfinite(axial))) return {};
  BeamScan scan(relativePower, axial);
  const double steps = std::ceil(visibleEdge * kBeamSamplesPerUnitU);
  const double step = visibleEdge / steps;
  for (double i = 1.0; i <= steps; i += 1.0) {
    if (scan.lobesEndBefore(tailBound)) return scan.ended(BeamReach::Whole);
    // The last sample is the edge itself, not its rounding through the step.
    const double u = i == steps ? visibleEdge : i * step;
    if (!scan.take(u, relativePower(u))) return scan.shape();
  }
  scan.atEdge();
  return scan.shape();
}

}  // namespace gregorian
