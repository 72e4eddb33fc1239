/*
 * Turns one or two FeedModel patterns into three things: the x-polarised Huygens source's near
 * field in cylindrical components, its far field phased to the origin, and its power integrals.
 * feed.model always supplies the E-plane pattern. feed.hPlane replaces it for the H-plane pattern
 * only when it is set.
 */
#include "physical_optics/huygens_feed.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "feeds/cone_power.h"

namespace gregorian {

namespace {

std::complex<double> pattern(const FeedModel& model, double theta) {
  // The angle is clamped to [0, pi] before the model is asked.
  const FeedField f = model.field(std::clamp(theta, 0.0, std::numbers::pi));
  return std::polar(f.amplitude, f.phase);
}

const FeedModel& hPlaneModel(const HuygensFeed& feed) {
  return feed.hPlane ? *feed.hPlane : *feed.model;
}

double powerIntegral(const FeedModel& model) {
  // [0, pi] is split at the model's join angles so that conePower integrates each piece
  // separately. A join that does not increase, or that lies at or past pi, is skipped.
  std::vector<double> ends{0.0};
  for (double join : model.joinAngles()) {
    if (join > ends.back() && join < std::numbers::pi) ends.push_back(join);
  }
  ends.push_back(std::numbers::pi);
  double sum = 0.0;
  for (std::size_t i = 1; i < ends.size(); ++i)
    sum += conePower(model, ends[i - 1], ends[i]);
  return sum;
}

}  // namespace

BorField feedNearField(const HuygensFeed& feed, double rho, double z) {
  const double dz = z - feed.centreZ;
  const double r = std::hypot(rho, dz);
  const double theta = std::atan2(rho, dz);
  // sin and cos of theta come from rho/r and dz/r. At the phase centre r = 0, which the header
  // excludes.
  const double sn = rho / r, c = dz / r;
  const std::complex<double> wave = std::polar(1.0 / r, -feed.k * r);
  const std::complex<double> e = pattern(*feed.model, theta) * wave;
  const std::complex<double> h = pattern(hPlaneModel(feed), theta) * wave;
  // theta^ = cos(theta) rho^ - sin(theta) z^ in the meridian.
  BorField f;
  f.eRho = e * c;
  // The phi^ part is -fH sin phi, and ePhi is the coefficient of sin phi, hence the minus sign.
  f.ePhi = -h;
  f.eZ = -e * sn;
  // H = r^ x E: r^ x theta^ = phi^, r^ x phi^ = -theta^.
  f.hRho = h * c;
  f.hPhi = e;
  f.hZ = -h * sn;
  return f;
}

FeedFarField feedFarField(const HuygensFeed& feed, double theta) {
  const std::complex<double> phase =
      std::polar(1.0, feed.k * feed.centreZ * std::cos(theta));
  return {pattern(*feed.model, theta) * phase, pattern(hPlaneModel(feed), theta) * phase};
}

double feedPowerIntegral(const HuygensFeed& feed) {
  if (!feed.hPlane) return powerIntegral(*feed.model);
  // The plain mean of the two patterns' integrals, as the header defines.
  return 0.5 * (powerIntegral(*feed.model) + powerIntegral(*feed.hPlane));
}

double feedPowerInsideCone(const HuygensFeed& feed, double psiEdge) {
  if (!feed.hPlane) return feed.model->accuratePowerInsideCone(psiEdge);
  const double e = powerIntegral(*feed.model), h = powerIntegral(*feed.hPlane);
  // The share inside the cone, weighted by each pattern's whole power.
  return (e * feed.model->accuratePowerInsideCone(psiEdge) +
          h * feed.hPlane->accuratePowerInsideCone(psiEdge)) /
         (e + h);
}

}  // namespace gregorian
