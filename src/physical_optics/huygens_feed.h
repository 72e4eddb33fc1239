#pragma once
// A feed model's pattern as a balanced (Huygens) source polarised along x:
//   E = (fE(theta) cos phi theta^ - fH(theta) sin phi phi^) exp(-jkr)/r
// about its phase centre on the axis, theta from the feed axis (+z), each
// pattern with its model's phase, H = r^ x E (units where the wave
// impedance is 1). fE and fH are one model's pattern unless the H plane has
// its own (a measured feed with separate E- and H-plane columns).

#include "feeds/feed_model.h"
#include "physical_optics/bor_field.h"

namespace gregorian {

struct HuygensFeed {
  const FeedModel* model = nullptr;   // the E plane, and the H plane without hPlane
  const FeedModel* hPlane = nullptr;  // the H plane's own pattern, if any
  double centreZ = 0.0;               // the phase centre's height above the vertex plane
  double k = 0.0;                     // wavenumber, 1/unit
};

// The feed's field at the meridian point (rho, z), which must not be the
// phase centre.
BorField feedNearField(const HuygensFeed& feed, double rho, double z);

// The far field along theta (radians from +z) with exp(-jkr)/r taken off
// and the phase referred to the origin: E = eE cos phi theta^ - eH sin phi
// phi^.
struct FeedFarField {
  std::complex<double> ePlane, hPlane;
};
FeedFarField feedFarField(const HuygensFeed& feed, double theta);

// The mean of the integrals of fE^2 sin(theta) and fH^2 sin(theta) over
// [0, pi], in the feed's own units: its whole radiated power is pi times it.
double feedPowerIntegral(const HuygensFeed& feed);

// The share of that power inside the cone of half angle psiEdge.
double feedPowerInsideCone(const HuygensFeed& feed, double psiEdge);

}  // namespace gregorian
