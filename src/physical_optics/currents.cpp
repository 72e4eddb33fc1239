/*
 * Computes the physical-optics currents of both reflectors in a fixed order: the subreflector from
 * the feed's field alone, then the main reflector from the subreflector's currents through the
 * ring kernel, plus the feed's direct field on nodes that face it. subreflectorCurrents must run
 * first, because mainReflectorCurrents takes its nodes and currents as the sources. In every
 * SurfaceCurrents, currents[i] belongs to nodes[i], and incidentPower is the sum of weight times
 * rho times powerIntoSurface over the nodes.
 */
#include "physical_optics/currents.h"

#include <algorithm>

#include "physical_optics/parallel.h"
#include "physical_optics/ring_kernel.h"

namespace gregorian {

SurfaceCurrents subreflectorCurrents(std::vector<SurfaceNode> nodes,
                                     const HuygensFeed& feed) {
  SurfaceCurrents out;
  out.nodes = std::move(nodes);
  out.currents.reserve(out.nodes.size());
  for (const SurfaceNode& node : out.nodes) {
    const BorField f = feedNearField(feed, node.rho, node.z);
    // Pushed in node order, so the currents stay index-aligned with out.nodes.
    out.currents.push_back(physicalOpticsCurrent(node, f));
    out.incidentPower += node.weight * node.rho * powerIntoSurface(node, f);
  }
  return out;
}

namespace {

// The currents of one part of the main reflector.
void lightPart(SurfaceCurrents& part, const RingSources& sources, const HuygensFeed& feed,
               int threads) {
  // Both arrays are sized before the parallel loop, so each thread writes only its own slots.
  // Summing power serially afterwards gives the same total for any thread count.
  part.currents.resize(part.nodes.size());
  std::vector<double> power(part.nodes.size());
  parallelFor(part.nodes.size(), threads, [&](std::size_t i) {
    const SurfaceNode& node = part.nodes[i];
    BorField f = ringField(sources, node.rho, node.z, feed.k);
    // The power is taken before the feed's direct field is added, so incidentPower counts the
    // subreflector's field alone.
    power[i] = node.weight * node.rho * powerIntoSurface(node, f);
    // The feed lights the node's front when its wave arrives against the
    // normal.
    if (node.nRho * node.rho + node.nZ * (node.z - feed.centreZ) < 0.0) {
      const BorField direct = feedNearField(feed, node.rho, node.z);
      f.eRho += direct.eRho;
      f.ePhi += direct.ePhi;
      f.eZ += direct.eZ;
      f.hRho += direct.hRho;
      f.hPhi += direct.hPhi;
      f.hZ += direct.hZ;
    }
    part.currents[i] = physicalOpticsCurrent(node, f);
  });
  for (double p : power) part.incidentPower += p;
}

}  // namespace

MainCurrents mainReflectorCurrents(std::vector<SurfaceNode> lit,
                                   std::vector<SurfaceNode> shadowed,
                                   const SurfaceCurrents& sub, const HuygensFeed& feed,
                                   int azimuthMargin, int threads) {
  // Lit and shadowed observers go into one list, so a single ringSources call serves both parts.
  std::vector<MeridianFieldPoint> points;
  for (const auto* part : {&lit, &shadowed}) {
    for (const SurfaceNode& n : *part) points.push_back({n.rho, n.z});
  }
  const RingSources sources =
      ringSources(sub.nodes, sub.currents, feed.k, azimuthMargin, points);
  MainCurrents out;
  out.ringSamples = static_cast<double>(sources.size());
  // The most azimuths any one subreflector ring takes for these observers, with the same margin.
  for (const SurfaceNode& n : sub.nodes) {
    out.largestRingAzimuths = std::max(
        out.largestRingAzimuths,
        ringAzimuths(feed.k, n.rho, pathStretch(n.rho, n.z, points), azimuthMargin));
  }
  // The nodes are moved only after `points` has copied their positions.
  out.lit.nodes = std::move(lit);
  out.shadowed.nodes = std::move(shadowed);
  lightPart(out.lit, sources, feed, threads);
  lightPart(out.shadowed, sources, feed, threads);
  return out;
}

}  // namespace gregorian
