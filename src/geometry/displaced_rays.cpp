#include "geometry/displaced_rays.h"

#include <cmath>
#include <limits>

namespace gregorian {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A value and its derivative with respect to the feed angle.
struct Dual {
  double v = 0.0;
  double d = 0.0;
};

Dual constant(double x) { return {x, 0.0}; }
Dual operator+(Dual a, Dual b) { return {a.v + b.v, a.d + b.d}; }
Dual operator-(Dual a, Dual b) { return {a.v - b.v, a.d - b.d}; }
Dual operator*(Dual a, Dual b) { return {a.v * b.v, a.d * b.v + a.v * b.d}; }
Dual operator/(Dual a, Dual b) {
  return {a.v / b.v, (a.d * b.v - a.v * b.d) / (b.v * b.v)};
}
Dual squareRoot(Dual a) {
  const double root = std::sqrt(a.v);
  return {root, a.d / (2.0 * root)};
}

// A point or direction of the meridian plane.
struct Vec {
  Dual rho;
  Dual z;
};

Vec operator+(Vec a, Vec b) { return {a.rho + b.rho, a.z + b.z}; }
Vec operator-(Vec a, Vec b) { return {a.rho - b.rho, a.z - b.z}; }
Vec scaled(Dual k, Vec a) { return {k * a.rho, k * a.z}; }
Dual dot(Vec a, Vec b) { return a.rho * b.rho + a.z * b.z; }
Vec unit(Vec a) {
  const Dual length = squareRoot(dot(a, a));
  return {a.rho / length, a.z / length};
}
Vec fixedPoint(double rho, double z) { return {constant(rho), constant(z)}; }

// d reflected at a surface of normal n (any length, either orientation).
Vec reflected(Vec d, Vec n) {
  return d - scaled(constant(2.0) * dot(d, n) / dot(n, n), n);
}

// The two roots of A x^2 + B x + C = 0 as q/A and C/q with
// q = -(B + sign(B) sqrt(B^2 - 4AC))/2, which loses no digits to
// cancellation; NaN roots where there are none.
struct Roots {
  Dual first;
  Dual second;
};

Roots quadraticRoots(Dual a, Dual b, Dual c) {
  const Dual discriminant = b * b - constant(4.0) * a * c;
  if (!(discriminant.v >= 0.0)) return {constant(kNaN), constant(kNaN)};
  const Dual root = squareRoot(discriminant);
  const Dual q = constant(-0.5) * (b.v >= 0.0 ? b + root : b - root);
  if (q.v == 0.0) return {constant(kNaN), constant(kNaN)};
  return {a.v != 0.0 ? q / a : constant(kNaN), c / q};
}

// Where the ray p + s d (d of unit length) leaves the subreflector's
// ellipse, |X - F1| + |X - F2| = 2a. With p1 = p - F1 and p2 = p - F2,
// squaring twice leaves 4a |p1 + s d| = m + n s, m = 4a^2 + |p1|^2 - |p2|^2,
// n = 2 (F2 - F1).d, and
//   (16a^2 - n^2) s^2 + (32a^2 p1.d - 2mn) s + 16a^2 |p1|^2 - m^2 = 0,
// whose larger root is the exit (the smaller, where the point lies outside,
// the entry through the ellipse's far side, which is no part of the
// subreflector).
Dual subreflectorExit(const ExactSurfaces& s, Vec p, Vec d) {
  const Vec f1 = fixedPoint(0.0, s.feedHeight);
  const Vec f2 = fixedPoint(s.innerRadius, s.focalLength);
  const double a = s.semiLatusRectum / ((1.0 - s.eccentricity) * (1.0 + s.eccentricity));
  const Dual sixteenA2 = constant(16.0 * a * a);
  const Vec p1 = p - f1;
  const Vec p2 = p - f2;
  const Dual m = constant(4.0 * a * a) + dot(p1, p1) - dot(p2, p2);
  const Dual n = constant(2.0) * dot(f2 - f1, d);
  const Roots roots = quadraticRoots(
      sixteenA2 - n * n, constant(32.0 * a * a) * dot(p1, d) - constant(2.0) * m * n,
      sixteenA2 * dot(p1, p1) - m * m);
  const Dual exit = roots.first.v > roots.second.v ? roots.first : roots.second;
  // Squaring admits the root of the other branch, 4a |p1 + s d| = -(m + n s).
  if (!(exit.v > 0.0 && m.v + n.v * exit.v >= 0.0)) return constant(kNaN);
  return exit;
}

// Smallest positive t at which p + t d meets the paraboloid
// z = (rho - Ds/2)^2/(4F), or NaN.
Dual mainReflectorHit(const ExactSurfaces& s, Vec p, Vec d) {
  const Dual fourF = constant(4.0 * s.focalLength);
  const Dual offset = p.rho - constant(s.innerRadius);
  const Roots roots =
      quadraticRoots(d.rho * d.rho / fourF, constant(2.0) * offset * d.rho / fourF - d.z,
                     offset * offset / fourF - p.z);
  Dual best = constant(kNaN);
  for (const Dual t : {roots.first, roots.second}) {
    if (t.v > 0.0 && !(t.v >= best.v)) best = t;
  }
  return best;
}

}  // namespace

double subreflectorVertexDistance(const ExactSurfaces& s) {
  return subreflectorRadius(s, 0.0).r;
}

double displacedEdgeAngle(const ExactSurfaces& s, double delta) {
  const double r = subreflectorRadius(s, s.feedHalfAngle).r;
  return std::atan2(r * std::sin(s.feedHalfAngle), r * std::cos(s.feedHalfAngle) - delta);
}

DisplacedRay displacedRay(const ExactSurfaces& s, double delta, double psi) {
  // The direction and its derivative with respect to psi.
  const Vec d{{std::sin(psi), std::cos(psi)}, {std::cos(psi), -std::sin(psi)}};
  const Vec from = fixedPoint(0.0, s.feedHeight + delta);
  const Dual toSub = subreflectorExit(s, from, d);
  const Vec onSub = from + scaled(toSub, d);
  const Vec normal = unit(onSub - fixedPoint(0.0, s.feedHeight)) +
                     unit(onSub - fixedPoint(s.innerRadius, s.focalLength));
  const Vec towardsMain = reflected(d, normal);
  const Dual toMain = mainReflectorHit(s, onSub, towardsMain);
  const Vec onMain = onSub + scaled(toMain, towardsMain);
  // The gradient of (rho - Ds/2)^2/(4F) - z.
  const Vec mainNormal{
      (onMain.rho - constant(s.innerRadius)) / constant(2.0 * s.focalLength),
      constant(-1.0)};
  const Vec away = reflected(towardsMain, mainNormal);
  if (!(away.z.v > 0.0)) return {kNaN, kNaN, kNaN};
  const Dual toAperture =
      (constant(mainReflectorHeight(s, s.rimRadius)) - onMain.z) / away.z;
  const Dual radius = onMain.rho + toAperture * away.rho;
  return {radius.v, radius.d, toSub.v + toMain.v + toAperture.v};
}

}  // namespace gregorian
