#pragma once
// A feed model's pattern as a balanced (Huygens) source polarised along x:
//   E = f(theta) exp(j Phi(theta)) (cos phi theta^ - sin phi phi^) exp(-jkr)/r
// about its phase centre on the axis, theta from the feed axis (+z), H =
// r^ x E (units where the wave impedance is 1).

#include "illumination/feed_model.h"
#include "physical_optics/bor_field.h"

namespace gregorian {

struct HuygensFeed {
  const FeedModel* model = nullptr;
  double centreZ = 0.0;  // the phase centre's height above the vertex plane
  double k = 0.0;        // wavenumber, 1/unit
};

// The feed's field at the meridian point (rho, z), which must not be the
// phase centre.
BorField feedNearField(const HuygensFeed& feed, double rho, double z);

// The far field along theta (radians from +z) with exp(-jkr)/r taken off
// and the phase referred to the origin: E = a (cos phi theta^ - sin phi
// phi^).
std::complex<double> feedFarField(const HuygensFeed& feed, double theta);

// The integral of f^2 sin(theta) over [0, pi], in the feed's own units: its
// whole radiated power is pi times it.
double feedPowerIntegral(const FeedModel& model);

}  // namespace gregorian
