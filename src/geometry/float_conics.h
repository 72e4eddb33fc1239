#pragma once
// The two conics as the dialog evaluates them, in single precision. Its
// printed digits depend on the order of these float operations: every user
// calls the one expression here rather than writing its own.

namespace gregorian {

struct GregorianDesign;

// Distance from the feed focus to the subreflector ellipse r = eP/(1 - e cos
// a), a the angle (radians) between the ray and the ellipse's major axis; e
// the eccentricity and P the directrix distance, eP the semi-latus rectum.
float ellipseRadius(float eccentricity, float directrixDistance, float fromAxis);

// Distance P from the feed focus to its directrix, ((1 - e^2) 2c/e^2)/2, from
// the eccentricity e and the interfocal distance 2c.
float directrixDistance(float eccentricity, float interfocalDistance);

// Main reflector height (r - Ds/2)^2/(4F) above its vertex plane, r the
// distance from the axis, from the design's typed F and Ds.
float mainReflectorHeight(const GregorianDesign& design, float r);

}  // namespace gregorian
