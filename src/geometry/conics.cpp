#include "geometry/conics.h"

#include <cmath>
#include <numbers>

#include "geometry/design.h"

namespace gregorian {

ExactSurfaces exactSurfaces(const GregorianDesign& design) {
  // Widened once: from here on everything is double, by design.
  const double F = static_cast<double>(design.focalLength);
  const double D = static_cast<double>(design.mainDiameter);
  const double Ds = static_cast<double>(design.subDiameter);
  const double psi = static_cast<double>(design.feedHalfAngle);
  const double q = D - Ds;
  const double u = (1.0 + std::cos(psi)) / std::sin(psi);
  ExactSurfaces s;
  s.focalLength = F;
  s.innerRadius = Ds / 2.0;
  s.rimRadius = D / 2.0;
  s.feedHalfAngle = psi;
  s.feedHeight = F * D / q - Ds * u / 4.0;
  // F - feedHeight written out: the subtraction of two nearly equal heights
  // (a ring focus just in front of the feed) would lose the digits that set
  // the tilt.
  const double ringAboveFeed = Ds * (u * q - 4.0 * F) / (4.0 * q);
  s.axisTilt = std::atan2(s.innerRadius, ringAboveFeed);
  const double c = std::hypot(s.innerRadius, ringAboveFeed) / 2.0;
  const double a = (Ds * u / 4.0 + F * Ds / q) / 2.0;
  s.eccentricity = c / a;
  s.semiLatusRectum = (a - c) * (a + c) / a;
  return s;
}

std::string_view surfacesFault(const ExactSurfaces& s) {
  // The typed values first: a derived dimension that is not finite is
  // their consequence, and the cause is what the user can act on.
  for (const double v : {s.focalLength, s.innerRadius, s.rimRadius, s.feedHalfAngle}) {
    if (!std::isfinite(v)) return "the design's dimensions are not finite";
  }
  if (!(s.focalLength > 0.0)) return "the focal length is not positive";
  if (!(s.innerRadius > 0.0 && s.rimRadius > s.innerRadius)) {
    return "the subreflector diameter is not between 0 and the main diameter";
  }
  if (!(s.feedHalfAngle > 0.0 && s.feedHalfAngle < std::numbers::pi)) {
    return "the feed half angle is not between 0 and 180 degrees";
  }
  if (!(s.eccentricity > 0.0 && s.eccentricity < 1.0 && s.semiLatusRectum > 0.0)) {
    return "the subreflector is not an ellipse";
  }
  for (const double v : {s.eccentricity, s.semiLatusRectum, s.axisTilt, s.feedHeight}) {
    if (!std::isfinite(v)) return "the design's dimensions are not finite";
  }
  return {};
}

PolarRadius subreflectorRadius(const ExactSurfaces& s, double psi) {
  const double fromAxis = psi - s.axisTilt;
  const double denominator = 1.0 - s.eccentricity * std::cos(fromAxis);
  const double r = s.semiLatusRectum / denominator;
  return {r, -r * s.eccentricity * std::sin(fromAxis) / denominator};
}

double mainReflectorHeight(const ExactSurfaces& s, double rho) {
  const double offset = rho - s.innerRadius;
  return offset * offset / (4.0 * s.focalLength);
}

ApertureRay exactRayMap(const ExactSurfaces& s, double psi) {
  const PolarRadius polar = subreflectorRadius(s, psi);
  const double sine = std::sin(psi);
  const double cosine = std::cos(psi);
  // The subreflector point seen from the ring focus: x across, y up.
  const double x = s.innerRadius - polar.r * sine;
  const double y = s.feedHeight + polar.r * cosine - s.focalLength;
  const double dxdPsi = -(polar.drdPsi * sine + polar.r * cosine);
  const double dydPsi = polar.drdPsi * cosine - polar.r * sine;
  // beta = atan2(x, y): the ray beyond the ring focus continues along
  // (x, y) reversed, downwards, at beta from -z.
  const double beta = std::atan2(x, y);
  const double dBetadPsi = (y * dxdPsi - x * dydPsi) / (x * x + y * y);
  const double t = std::tan(beta / 2.0);
  // d/dbeta of 2F tan(beta/2) is F (1 + tan^2(beta/2)).
  return {s.innerRadius + 2.0 * s.focalLength * t,
          s.focalLength * (1.0 + t * t) * dBetadPsi};
}

}  // namespace gregorian
