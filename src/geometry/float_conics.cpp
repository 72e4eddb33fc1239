/*
 * Single-precision formulas for the subreflector ellipse in polar form about the feed focus, its
 * directrix distance and the main reflector's height, shared so that every caller rounds
 * identically.
 */
#include "geometry/float_conics.h"

#include <cmath>

#include "geometry/design.h"

namespace gregorian {

float ellipseRadius(float eccentricity, float directrixDistance, float fromAxis) {
  const float e = eccentricity;
  return e * directrixDistance / (1.0f - e * std::cos(fromAxis));
}

float directrixDistance(float eccentricity, float interfocalDistance) {
  const float e = eccentricity;
  return ((1.0f - e * e) * interfocalDistance / (e * e)) / 2.0f;
}

float mainReflectorHeight(const GregorianDesign& design, float r) {
  const float offset = r - design.subDiameter / 2.0f;
  return offset * offset / 4.0f / design.focalLength;
}

}  // namespace gregorian
