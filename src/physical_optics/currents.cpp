#include "physical_optics/currents.h"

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
    out.currents.push_back(physicalOpticsCurrent(node, f));
    out.incidentPower += node.weight * node.rho * powerIntoSurface(node, f);
  }
  return out;
}

SurfaceCurrents mainReflectorCurrents(std::vector<SurfaceNode> nodes,
                                      const SurfaceCurrents& sub, const HuygensFeed& feed,
                                      int azimuthMargin, int threads) {
  const RingSources sources = ringSources(sub.nodes, sub.currents, feed.k, azimuthMargin);
  SurfaceCurrents out;
  out.nodes = std::move(nodes);
  out.currents.resize(out.nodes.size());
  std::vector<double> power(out.nodes.size());
  parallelFor(out.nodes.size(), threads, [&](std::size_t i) {
    const SurfaceNode& node = out.nodes[i];
    BorField f = ringField(sources, node.rho, node.z, feed.k);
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
    out.currents[i] = physicalOpticsCurrent(node, f);
  });
  for (double p : power) out.incidentPower += p;
  return out;
}

}  // namespace gregorian
