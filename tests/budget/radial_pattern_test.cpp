#include "budget/radial_pattern.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace gregorian {
namespace radial_pattern_test {

constexpr double kPi = std::numbers::pi;

// The far fields of two discs of radius R in closed form, relative to the
// axis: uniform 2 J1(x)/x, tapered as 1 - (r/R)^2 8 J2(x)/x^2, x = pi u.
double uniformDisc(double u) {
  const double x = kPi * std::fabs(u);
  return u == 0.0 ? 1.0 : 2.0 * std::cyl_bessel_j(1.0, x) / x;
}
double taperedDisc(double u) {
  const double x = kPi * std::fabs(u);
  return u == 0.0 ? 1.0 : 8.0 * std::cyl_bessel_j(2.0, x) / (x * x);
}

// The accuracy the header states, over the whole range the nodes are built
// for, on a disc whose radius is not 1.
TEST(RadialPatternTest, DiscsAgainstClosedForms) {
  const double R = 3.0;
  struct Case {
    const char* label;
    bool tapered;
    double (*exact)(double);
  };
  const Case kCases[] = {{"uniform", false, uniformDisc}, {"tapered", true, taperedDisc}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    const auto amplitude = [&](double r) {
      return c.tapered ? 1.0 - (r / R) * (r / R) : 1.0;
    };
    const RadialPattern pattern(ringAperture(amplitude, 0.0, R), 0.0, 40.0);
    const std::complex<double> axial = pattern.at(0.0);
    EXPECT_NEAR(axial.real(), c.tapered ? R * R / 4.0 : R * R / 2.0, 1e-14);
    double worst = 0.0;
    for (double u = 0.0; u <= 40.0; u += 0.0625) {
      worst = std::max(worst, std::abs(pattern.at(u) / axial - c.exact(u)));
    }
    EXPECT_LT(worst, 1e-14);
    EXPECT_LT(pattern.nodeCount(), 2000u);
  }
}

// An obstruction takes its disc out of the sum: with R = 1, the field of
// the disc of radius a is (a^2/2) 2 J1(pi u a)/(pi u a).
TEST(RadialPatternTest, ObstructionRemovesItsDisc) {
  const double R = 1.0;
  const double a = 0.4;
  const RadialPattern whole(ringAperture([](double) { return 1.0; }, 0.0, R), 0.0, 10.0);
  const RadialPattern blocked(ringAperture([](double) { return 1.0; }, 0.0, R), a, 10.0);
  for (const double u : {0.0, 0.7, 2.3, 9.5}) {
    SCOPED_TRACE(u);
    const double inner = a * a / 2.0 * uniformDisc(u * a);
    EXPECT_NEAR(blocked.at(u).real(), whole.at(u).real() - inner, 1e-15);
  }
}

// Reference figures in 30 digits (mpmath findroot on the closed forms):
// uniform: half power at u = 0.514496984981094, first null 1.21966989126650
// (the zero of J1), sidelobe at 1.63471935038184 (zero of J2),
// -17.5701499342953 dB; tapered: 0.634842776673050, 1.63471935038184,
// 2.03086860692572 (zero of J3), -24.6391798449995 dB.
TEST(SearchBeamTest, FiguresOfClosedFormPatterns) {
  struct Case {
    const char* label;
    double (*field)(double);
    double halfPowerU;
    double nullU;
    double sidelobeU;
    double sidelobeDb;
  };
  const Case kCases[] = {
      {"uniform", uniformDisc, 0.514496984981094, 1.21966989126650, 1.63471935038184,
       -17.5701499342953},
      {"tapered", taperedDisc, 0.634842776673050, 1.63471935038184, 2.03086860692572,
       -24.6391798449995},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    const BeamShape shape =
        searchBeam([&](double u) { return std::pow(c.field(u), 2.0); }, 40.0);
    EXPECT_NEAR(shape.halfPowerU, c.halfPowerU, 1e-14);
    EXPECT_NEAR(shape.firstNullU, c.nullU, 1e-7);
    EXPECT_NEAR(shape.sidelobeU, c.sidelobeU, 1e-7);
    EXPECT_NEAR(10.0 * std::log10(shape.sidelobePower), c.sidelobeDb, 1e-12);
  }
}

TEST(SearchBeamTest, WhatIsNotFoundIsNaN) {
  // Falls to half power, and no further within the limit.
  const BeamShape shallow =
      searchBeam([](double u) { return 1.0 / (1.0 + u * u); }, 40.0);
  EXPECT_NEAR(shallow.halfPowerU, 1.0, 1e-14);
  EXPECT_TRUE(std::isnan(shallow.firstNullU));
  EXPECT_TRUE(std::isnan(shallow.sidelobePower));
  // A limit short of the first null.
  const BeamShape cut =
      searchBeam([](double u) { return std::pow(uniformDisc(u), 2.0); }, 1.0);
  EXPECT_FALSE(std::isnan(cut.halfPowerU));
  EXPECT_TRUE(std::isnan(cut.firstNullU));
  // A beam that peaks off the axis has no figures.
  const BeamShape squint =
      searchBeam([](double u) { return std::pow(uniformDisc(u - 0.3), 2.0); }, 40.0);
  EXPECT_LT(std::pow(uniformDisc(-0.3), 2.0), 0.9);
  EXPECT_TRUE(std::isnan(squint.halfPowerU));
  EXPECT_TRUE(std::isnan(squint.firstNullU));
  const BeamShape broken = searchBeam([](double) { return std::nan(""); }, 40.0);
  EXPECT_TRUE(std::isnan(broken.halfPowerU));
}

}  // namespace radial_pattern_test
}  // namespace gregorian
