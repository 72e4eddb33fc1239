/*
 * Parametrises the two reflectors' meridian curves and samples them into Gauss-Legendre nodes that
 * carry position, lit-side unit normal and length weight. A MeridianCurve's `at` function returns
 * position and derivative in t. curveLength, plannedNodes and sampleCurve all call it on panels
 * equal in t. plannedNodes picks the node count from the largest sampled speed, and sampleCurve
 * divides that count back into panels. The two therefore agree on every curve.
 */
#include "physical_optics/generatrix.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gregorian {

namespace {

// Polar form about the feed point at height feedHeight: p = (r sin psi, feedHeight + r cos psi).
// dp follows by the product rule with drdPsi.
void subreflectorAt(const ExactSurfaces& s, double psi, double p[2], double dp[2]) {
  const PolarRadius r = subreflectorRadius(s, psi);
  const double sn = std::sin(psi), c = std::cos(psi);
  p[0] = r.r * sn;
  p[1] = s.feedHeight + r.r * c;
  dp[0] = r.drdPsi * sn + r.r * c;
  dp[1] = r.drdPsi * c - r.r * sn;
}

void mainReflectorAt(const ExactSurfaces& s, double rho, double p[2], double dp[2]) {
  p[0] = rho;
  p[1] = mainReflectorHeight(s, rho);
  dp[0] = 1.0;
  // The slope is (rho - innerRadius)/(2 focalLength), which is zero at rho = innerRadius.
  dp[1] = (rho - s.innerRadius) / (2.0 * s.focalLength);
}

// The speed |dp/dt| at the panel's largest, sampled.
double largestSpeed(const ExactSurfaces& s, const MeridianCurve& curve) {
  // 65 probes, both ends included. A faster point between two probes can be missed.
  constexpr int kProbes = 64;
  double largest = 0.0;
  for (int i = 0; i <= kProbes; ++i) {
    const double t = curve.tBegin + (curve.tEnd - curve.tBegin) * i / kProbes;
    double p[2], dp[2];
    curve.at(s, t, p, dp);
    largest = std::max(largest, std::hypot(dp[0], dp[1]));
  }
  return largest;
}

}  // namespace

GaussRule gaussLegendre(int n) {
  GaussRule rule;
  for (int i = 0; i < n; ++i) {
    // Starting guess for the i-th root, counted down from near +1. For n = 1 it is cos(pi/2) = 0,
    // the exact root.
    double x = std::cos(std::numbers::pi * (i + 0.75) / (n + 0.5));
    double derivative = 1.0;
    for (int iteration = 0; iteration < 100; ++iteration) {
      double p0 = 1.0, p1 = x;
      for (int j = 2; j <= n; ++j) {
        // The three-term recurrence j P_j = (2j - 1) x P_{j-1} - (j - 1) P_{j-2}, which leaves P_n
        // in p1 and P_{n-1} in p0.
        const double p2 = ((2.0 * j - 1.0) * x * p1 - (j - 1.0) * p0) / j;
        p0 = p1;
        p1 = p2;
      }
      // P_n'(x) = n (x P_n - P_{n-1})/(x^2 - 1). For n = 1 at x = 0 this gives 1, and the weight
      // below gives 2.
      derivative = n * (x * p1 - p0) / (x * x - 1.0);
      const double step = p1 / derivative;
      x -= step;
      if (std::abs(step) < 1e-16) break;
    }
    rule.nodes.push_back(x);
    rule.weights.push_back(2.0 / ((1.0 - x * x) * derivative * derivative));
  }
  return rule;
}

MeridianCurve subreflectorCurve(const ExactSurfaces& s) {
  // Along increasing psi the surface runs outwards and down; its left
  // normal points away from the feed.
  return {0.0, s.feedHalfAngle, subreflectorAt, -1.0};
}

MeridianCurve mainReflectorCurve(const ExactSurfaces& s, double rhoFrom, double rhoTo) {
  (void)s;
  // Along increasing rho the left normal points up, to the subreflector.
  return {rhoFrom, rhoTo, mainReflectorAt, 1.0};
}

double curveLength(const ExactSurfaces& s, const MeridianCurve& curve) {
  constexpr int kPanels = 64;
  const GaussRule rule = gaussLegendre(kPanelNodes);
  const double h = (curve.tEnd - curve.tBegin) / kPanels;
  double length = 0.0;
  for (int panel = 0; panel < kPanels; ++panel) {
    for (int i = 0; i < kPanelNodes; ++i) {
      // Maps the rule's node x in [-1, 1] onto the panel. The factor h/2 rescales its weight.
      const double t = curve.tBegin + h * (panel + 0.5 * (rule.nodes[i] + 1.0));
      double p[2], dp[2];
      curve.at(s, t, p, dp);
      length += 0.5 * h * rule.weights[i] * std::hypot(dp[0], dp[1]);
    }
  }
  return length;
}

double plannedNodes(const ExactSurfaces& s, const MeridianCurve& curve, double wavelength,
                    double pointsPerWavelength) {
  // The largest speed times the span bounds the curve's length from above.
  const double longest = largestSpeed(s, curve) * (curve.tEnd - curve.tBegin);
  // Example: a bound of 10 wavelengths at 10 points per wavelength gives 100 / 8 = 12.5, rounded
  // up to 13 panels, or 104 nodes. Any curve gets at least one panel of 8 nodes.
  return kPanelNodes * std::max(1.0, std::ceil(longest / wavelength *
                                               pointsPerWavelength / kPanelNodes));
}

std::vector<SurfaceNode> sampleCurve(const ExactSurfaces& s, const MeridianCurve& curve,
                                     double wavelength, double pointsPerWavelength) {
  const double span = curve.tEnd - curve.tBegin;
  // Exact, since plannedNodes always returns a multiple of kPanelNodes.
  const int panels = static_cast<int>(
      plannedNodes(s, curve, wavelength, pointsPerWavelength) / kPanelNodes);
  const GaussRule rule = gaussLegendre(kPanelNodes);
  const double h = span / panels;
  std::vector<SurfaceNode> nodes;
  nodes.reserve(static_cast<std::size_t>(panels) * kPanelNodes);
  for (int panel = 0; panel < panels; ++panel) {
    for (int i = 0; i < kPanelNodes; ++i) {
      const double t = curve.tBegin + h * (panel + 0.5 * (rule.nodes[i] + 1.0));
      double p[2], dp[2];
      curve.at(s, t, p, dp);
      const double speed = std::hypot(dp[0], dp[1]);
      // The left normal of the tangent (dp0, dp1) is (-dp1, dp0).
      nodes.push_back({p[0], p[1], -curve.side * dp[1] / speed,
                       curve.side * dp[0] / speed, 0.5 * h * rule.weights[i] * speed});
    }
  }
  return nodes;
}

}  // namespace gregorian
