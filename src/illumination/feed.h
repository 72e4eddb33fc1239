#pragma once
// The feed model: amplitude cos(psi/2)^P about the feed axis, P >= 0 (0 is
// an isotropic feed), with P derived from a beamwidth and the level there.

namespace gregorian {

// PATEXP: the feed exponent P for which cos(psi/2)^P is down by |level| dB at
// psi = beamwidth/2 (beamwidth in degrees; n multiplies the angle, callers
// pass 1). A quarter beamwidth whose cosine is 0 or less, or exactly 1 (no
// beam to fit), gives 0: an isotropic feed.
float PATEXP(const float& beamwidth, const float& level, const int& n);

// A beamwidth describes a feed only between 0 and 360 degrees (in magnitude:
// a negative beamwidth is used by its magnitude), and a level only when it
// lies below the peak, not at 0 dB.
bool isPhysicalBeamwidth(float beamwidth);
bool isPhysicalLevel(float level);

// Relative feed amplitude along a ray psi radians off the feed axis.
float feedAmplitude(float psi, float exponent);

// Fraction of the feed's power inside a cone of half angle psiEdge radians:
// 1 - cos(psiEdge/2)^(2(P + 1)).
float powerInsideCone(float psiEdge, float exponent);

}  // namespace gregorian
