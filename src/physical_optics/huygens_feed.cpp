#include "physical_optics/huygens_feed.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "illumination/cone_power.h"

namespace gregorian {

namespace {

std::complex<double> pattern(const HuygensFeed& feed, double theta) {
  const FeedField f = feed.model->field(std::clamp(theta, 0.0, std::numbers::pi));
  return std::polar(f.amplitude, f.phase);
}

}  // namespace

BorField feedNearField(const HuygensFeed& feed, double rho, double z) {
  const double dz = z - feed.centreZ;
  const double r = std::hypot(rho, dz);
  const double theta = std::atan2(rho, dz);
  const double sn = rho / r, c = dz / r;
  const std::complex<double> a = pattern(feed, theta) * std::polar(1.0 / r, -feed.k * r);
  // theta^ = cos(theta) rho^ - sin(theta) z^ in the meridian.
  BorField f;
  f.eRho = a * c;
  f.ePhi = -a;
  f.eZ = -a * sn;
  // H = r^ x E: r^ x theta^ = phi^, r^ x phi^ = -theta^.
  f.hRho = a * c;
  f.hPhi = a;
  f.hZ = -a * sn;
  return f;
}

std::complex<double> feedFarField(const HuygensFeed& feed, double theta) {
  return pattern(feed, theta) * std::polar(1.0, feed.k * feed.centreZ * std::cos(theta));
}

double feedPowerIntegral(const FeedModel& model) {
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

}  // namespace gregorian
