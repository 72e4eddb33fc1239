#pragma once
// The physical-optics currents of both reflectors: the subreflector lit by
// the feed, the main reflector by the subreflector's near field and the
// feed's own field where it reaches it.

#include <vector>

#include "physical_optics/bor_field.h"
#include "physical_optics/huygens_feed.h"

namespace gregorian {

struct SurfaceCurrents {
  std::vector<SurfaceNode> nodes;
  std::vector<BorCurrent> currents;
  // The power of the incident field(s) flowing into the lit side, in the
  // units where the feed radiates pi times feedPowerIntegral.
  double incidentPower = 0.0;
};

// J = 2 n x H of the feed on every node of the subreflector.
SurfaceCurrents subreflectorCurrents(std::vector<SurfaceNode> nodes,
                                     const HuygensFeed& feed);

// The main reflector in two parts: outside a central obstruction's shadow
// and inside it.
struct MainCurrents {
  SurfaceCurrents lit;
  SurfaceCurrents shadowed;
  // The subreflector's ring samples and the most azimuths of one ring.
  double ringSamples = 0.0;
  int largestRingAzimuths = 0;
};

// The main reflector's currents: the subreflector's field on each node by
// the full dyadic kernel (ring_kernel.h), plus the feed's where the node
// faces it. `incidentPower` is the subreflector's power alone; azimuthMargin
// as for ringAzimuths.
MainCurrents mainReflectorCurrents(std::vector<SurfaceNode> lit,
                                   std::vector<SurfaceNode> shadowed,
                                   const SurfaceCurrents& sub, const HuygensFeed& feed,
                                   int azimuthMargin, int threads);

}  // namespace gregorian
