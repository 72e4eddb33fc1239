#pragma once
// Design equations of the displaced-axis Gregorian pair and its reports.

#include "format/record.h"
#include "geometry/profile.h"

namespace gregorian {

// The current design: typed inputs and derived dimensions, single precision,
// lengths in the user's unit. Fields a design does not set keep their values.
struct GregorianDesign {
  float focalLength = 0.0f;   // main reflector focal length F
  float mainDiameter = 0.0f;  // D
  float subDiameter = 0.0f;   // Ds
  float effectiveFD = 0.0f;
  float feedHalfAngle = 0.0f;       // psi, radians
  float subRadius = 0.0f;           // Ds/2
  float vertexToFeed = 0.0f;        // main vertex to feed, along the axis
  float axisTiltDeg = 0.0f;         // ellipse axis against the symmetry axis
  float feedToSub = 0.0f;           // feed to subreflector along the axis
  float ellipseMajorAxis = 0.0f;    // 2a
  float ellipseMinorAxis = 0.0f;    // 2b
  float diameterDifference = 0.0f;  // D - Ds
  float focusAxisLength = 0.0f;     // F - vertexToFeed: feed to focal ring
  float mainDepth = 0.0f;
  float feedAngleDeg = 0.0f;  // full feed subtended angle
  float ellipseTwoC = 0.0f;   // interfocal distance 2c
  float eccentricity = 0.0f;
  float directrixDistance = 0.0f;  // feed focus to directrix, P
  float vertexToSubTop = 0.0f;
};

// Turns the typed f/D answer v into effectiveFD and feedHalfAngle: v > 0 is an
// f/D, v < 0 minus the full feed angle in degrees, v = 0 keeps the half angle.
void convertFeedAngle(float typed, GregorianDesign& design);

// ADEGEP: the Gregorian design equations. Inputs D, F, Ds and the feed half
// angle psi (radians); outputs through the last five arguments, axisTilt in
// radians.
void ADEGEP(const float& D, const float& F, const float& Ds, const float& psi,
            float& vertexToFeed, float& axisTilt, float& feedToSub,
            float& ellipseMajorAxis, float& ellipseMinorAxis);

// Runs the design steps on the typed fields of design, sampling the
// subreflector profile (and fitting its spline) on the way.
void computeDesign(GregorianDesign& design, SubreflectorProfile& profile);

// The header block (report log only) and the dimension block.
void writeHeaderBlock(const GregorianDesign& design, Destination& out);
void writeDimensionBlock(const GregorianDesign& design, Destination& out);

}  // namespace gregorian
