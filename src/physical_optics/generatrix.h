#pragma once
// The two reflectors' generatrices sampled for physical optics: Gauss-
// Legendre panels whose number follows the wavelength.

#include <vector>

#include "geometry/conics.h"
#include "physical_optics/bor_field.h"

namespace gregorian {

// Nodes per Gauss-Legendre panel along a generatrix.
inline constexpr int kPanelNodes = 8;

// The nodes and weights of the n-point Gauss-Legendre rule on [-1, 1],
// by Newton's method on the Legendre polynomial (to rounding).
struct GaussRule {
  std::vector<double> nodes;
  std::vector<double> weights;
};
GaussRule gaussLegendre(int n);

// A curve of the meridian plane, t from tBegin to tEnd, and its lit-side
// unit normal.
struct MeridianCurve {
  double tBegin = 0.0;
  double tEnd = 0.0;
  // Position and its derivative with respect to t.
  void (*at)(const ExactSurfaces& s, double t, double p[2], double dp[2]) = nullptr;
  // The side the normal points to: +1 or -1 times the left normal of the
  // direction of increasing t.
  double side = 1.0;
};

// The subreflector from its axis (feed angle 0) to its rim (the feed half
// angle), the normal towards the feed.
MeridianCurve subreflectorCurve(const ExactSurfaces& s);
// The main reflector from rhoFrom to rhoTo (within its inner radius and
// rim), the normal towards the subreflector.
MeridianCurve mainReflectorCurve(const ExactSurfaces& s, double rhoFrom, double rhoTo);

// The length of the curve (Gauss-Legendre, 64 panels).
double curveLength(const ExactSurfaces& s, const MeridianCurve& curve);

// Panels of kPanelNodes nodes, equal in t, enough that the nodes are at
// least pointsPerWavelength to the wavelength along the curve where it is
// longest per unit of t.
std::vector<SurfaceNode> sampleCurve(const ExactSurfaces& s, const MeridianCurve& curve,
                                     double wavelength, double pointsPerWavelength);

}  // namespace gregorian

namespace gregorian {

// The number of nodes sampleCurve would give, as a double so that an
// absurd request is counted rather than overflowed.
double plannedNodes(const ExactSurfaces& s, const MeridianCurve& curve, double wavelength,
                    double pointsPerWavelength);

}  // namespace gregorian
