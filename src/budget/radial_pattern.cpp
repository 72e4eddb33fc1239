#include "budget/radial_pattern.h"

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

namespace gregorian {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPanelTolerance = 1e-10;
constexpr int kMaxPanelDepth = 40;
// A bound on the work whatever the aperture: 60,000 nodes; the apertures of
// a design need a few hundred, up to a few thousand for a measured pattern
// of many rows.
constexpr int kMaxPanels = 4000;
constexpr double kSearchStep = 0.05;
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

// One 15-point panel: its nodes, and the Kronrod-Gauss differences of the
// two probe integrals.
struct Panel {
  double from = 0.0;
  double to = 0.0;
  int depth = 0;
  std::vector<Node> nodes;
  double fieldError = 0.0;
  double probeError = 0.0;
  double magnitude = 0.0;  // the panel's integral of |field|
};

Panel evaluatePanel(const ApertureFunction& aperture, double from, double to, int depth,
                    double radiusScale, double probeScale) {
  Panel panel{from, to, depth, {}, 0.0, 0.0, 0.0};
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
  for (; !panels.empty(); panels.pop()) {
    for (const Node& n : panels.top().nodes) {
      scaledRadius_.push_back(std::numbers::pi * n.scaledRadius);
      weight_.push_back(n.weight);
    }
  }
}

std::complex<double> RadialPattern::at(double u) const {
  std::complex<double> sum;
  for (std::size_t i = 0; i < weight_.size(); ++i) {
    sum += weight_[i] * besselJ0(u * scaledRadius_[i]);
  }
  return sum;
}

BeamShape searchBeam(const std::function<double(double)>& relativePower, double uLimit) {
  BeamShape shape{kNaN, kNaN, kNaN, kNaN};
  if (!(uLimit > 0.0)) return shape;
  const auto& p = relativePower;
  const auto negated = [&](double u) { return -p(u); };
  const double axial = p(0.0);
  const double half = axial / 2.0;
  double u2 = 0.0;  // two steps back
  double p2 = axial;
  double u1 = 0.0;
  double p1 = p2;
  bool nullFound = false;
  const int steps = static_cast<int>(std::min(uLimit / kSearchStep, 1e6));
  for (int i = 1; i <= steps; ++i) {
    const double u = i * kSearchStep;
    const double pu = p(u);
    if (std::isnan(pu)) return {kNaN, kNaN, kNaN, kNaN};
    if (!nullFound && pu > axial * (1.0 + kAxialExcess)) return {kNaN, kNaN, kNaN, kNaN};
    if (std::isnan(shape.halfPowerU) && p1 > half && pu <= half) {
      std::uintmax_t iterations = kMaxIterations;
      const auto [lo, hi] = boost::math::tools::toms748_solve(
          [&](double v) { return p(v) - half; }, u1, u, p1 - half, pu - half,
          boost::math::tools::eps_tolerance<double>(), iterations);
      shape.halfPowerU = (lo + hi) / 2.0;
    }
    if (i >= 2 && !nullFound && p1 < p2 && p1 <= pu) {
      std::uintmax_t iterations = kMaxIterations;
      shape.firstNullU =
          boost::math::tools::brent_find_minima(p, u2, u, kBrentBits, iterations).first;
      nullFound = true;
    } else if (i >= 2 && nullFound && p1 >= p2 && p1 > pu) {
      std::uintmax_t iterations = kMaxIterations;
      const auto [at, level] =
          boost::math::tools::brent_find_minima(negated, u2, u, kBrentBits, iterations);
      shape.sidelobeU = at;
      shape.sidelobePower = -level / axial;
      return shape;
    }
    u2 = u1;
    p2 = p1;
    u1 = u;
    p1 = pu;
  }
  return shape;
}

}  // namespace gregorian
