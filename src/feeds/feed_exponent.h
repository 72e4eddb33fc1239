#pragma once
// The exponent of the dialog's feed law (beamwidth_feed.h), cos(psi/2)^P,
// from a beamwidth and the level there.

namespace gregorian {

// PATEXP: the feed exponent P for which cos(psi/2)^P is down by |level| dB at
// psi = beamwidth/2 (beamwidth in degrees; n multiplies the angle, callers
// pass 1). A quarter beamwidth whose cosine is 0 or less, or exactly 1 (no
// beam to fit), gives 0: an isotropic feed.
float PATEXP(const float& beamwidth, const float& level, const int& n);

}  // namespace gregorian
