#include "accurate/radial_pattern.h"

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

// The bound beyond u lies above the field everywhere beyond u, and not so far
// above it as to be of no use: within a factor of 3 (uniform) and 40
// (tapered) of the largest field there at u = 8 (the fields fall as u^(-3/2)
// and u^(-5/2), the bound as u^(-4/3)).
TEST(RadialPatternTest, FieldBoundLiesAboveTheFieldBeyond) {
  const double R = 3.0;
  struct Case {
    const char* label;
    bool tapered;
    double (*exact)(double);
    double loosest;  // bound over the largest field beyond u, at u = 8
  };
  const Case kCases[] = {{"uniform", false, uniformDisc, 3.0},
                         {"tapered", true, taperedDisc, 40.0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    const auto amplitude = [&](double r) {
      return c.tapered ? 1.0 - (r / R) * (r / R) : 1.0;
    };
    const RadialPattern pattern(ringAperture(amplitude, 0.0, R), 0.0, 16.0);
    const double axial = std::abs(pattern.at(0.0));
    for (const double from : {1.0, 2.0, 8.0, 20.0}) {
      SCOPED_TRACE(from);
      double largest = 0.0;
      for (double u = from; u <= 200.0; u += 0.01) {
        largest = std::max(largest, std::fabs(c.exact(u)) * axial);
      }
      EXPECT_GE(pattern.fieldBound(from), largest);
      if (from == 8.0) {
        EXPECT_LE(pattern.fieldBound(from), c.loosest * largest);
      }
    }
  }
}

// A uniform disc (radius 1) less a thin ring of radius 0.5, whose field
// 0.15 J0(pi u/2) falls as u^(-1/2) against the disc's u^(-3/2): the second
// lobe outgrows the first.
double discLessRing(double u) {
  const double x = kPi * std::fabs(u);
  const double disc = u == 0.0 ? 0.5 : std::cyl_bessel_j(1.0, x) / x;
  return (disc - 0.15 * std::cyl_bessel_j(0.0, x / 2.0)) / 0.35;
}

// Reference figures in 30 digits (mpmath findroot on the closed forms):
// uniform: half power at u = 0.514496984981094, first null 1.21966989126650
// (the zero of J1), sidelobe at 1.63471935038184 (zero of J2),
// -17.5701499342953 dB; tapered: 0.634842776673050, 1.63471935038184,
// 2.03086860692572 (zero of J3), -24.6391798449995 dB; the disc less a ring:
// 0.464572611395883, 1.05941732483862, first lobe -14.7436323438001 dB at
// 1.46269702470654, the largest of all its lobes to u = 40 -11.8190776323034
// dB at 2.60670965399957 (the samples of every 0.05 refined, by
// tests/accurate/reference_sidelobes.py).
TEST(SearchBeamTest, FiguresOfClosedFormPatterns) {
  struct Case {
    const char* label;
    double (*field)(double);
    double halfPowerU;
    double nullU;
    double firstU;
    double firstDb;
    double peakU;
    double peakDb;
  };
  const Case kCases[] = {
      {"uniform", uniformDisc, 0.514496984981094, 1.21966989126650, 1.63471935038184,
       -17.5701499342953, 1.63471935038184, -17.5701499342953},
      {"tapered", taperedDisc, 0.634842776673050, 1.63471935038184, 2.03086860692572,
       -24.6391798449995, 2.03086860692572, -24.6391798449995},
      {"disc less a ring", discLessRing, 0.464572611395883, 1.05941732483862,
       1.46269702470654, -14.7436323438001, 2.60670965399957, -11.8190776323034},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    const BeamShape shape =
        searchBeam([&](double u) { return std::pow(c.field(u), 2.0); }, 40.0);
    EXPECT_EQ(shape.reach, BeamReach::Whole);
    EXPECT_NEAR(shape.halfPowerU, c.halfPowerU, 1e-14);
    EXPECT_NEAR(shape.firstNullU, c.nullU, 1e-7);
    EXPECT_NEAR(shape.firstSidelobeU, c.firstU, 1e-7);
    EXPECT_NEAR(10.0 * std::log10(shape.firstSidelobePower), c.firstDb, 1e-12);
    EXPECT_NEAR(shape.peakSidelobeU, c.peakU, 1e-7);
    EXPECT_NEAR(10.0 * std::log10(shape.peakSidelobePower), c.peakDb, 1e-12);
  }
}

// The search covers visible space to its edge, wherever the edge falls
// between two steps: a lobe still rising there counts with its level at the
// edge, and a beam whose null or half-power point lies beyond it has no
// such figures, with the reason.
TEST(SearchBeamTest, TheEdgeOfVisibleSpace) {
  const auto uniform = [](double u) { return std::pow(uniformDisc(u), 2.0); };
  // Between the null (1.2197) and the lobe's top (1.6347), off the steps.
  const double edge = 1.53;
  const BeamShape cut = searchBeam(uniform, edge);
  EXPECT_EQ(cut.reach, BeamReach::Whole);
  EXPECT_NEAR(cut.firstNullU, 1.21966989126650, 1e-7);
  EXPECT_EQ(cut.firstSidelobeU, edge);
  EXPECT_EQ(cut.peakSidelobeU, edge);
  EXPECT_EQ(cut.peakSidelobePower, uniform(edge));
  // Past the lobe's top by less than a step: the top is still found.
  const BeamShape justPast = searchBeam(uniform, 1.66);
  EXPECT_NEAR(justPast.peakSidelobeU, 1.63471935038184, 1e-7);

  const BeamShape noNull = searchBeam(uniform, 1.0);
  EXPECT_EQ(noNull.reach, BeamReach::NullBeyond);
  EXPECT_NEAR(noNull.halfPowerU, 0.514496984981094, 1e-14);
  EXPECT_TRUE(std::isnan(noNull.firstNullU));
  EXPECT_TRUE(std::isnan(noNull.firstSidelobePower));
  EXPECT_TRUE(std::isnan(noNull.peakSidelobePower));

  const BeamShape noHalf = searchBeam(uniform, 0.4);
  EXPECT_EQ(noHalf.reach, BeamReach::HalfPowerBeyond);
  EXPECT_TRUE(std::isnan(noHalf.halfPowerU));
}

// A bound of the power beyond u ends the search once no lobe beyond can
// outgrow the largest found, and never before: a lobe that outgrows the
// first far out (a bump at u = 30) is found while the bound allows it.
TEST(SearchBeamTest, ABoundOfTheTailEndsTheSearch) {
  const auto bump = [](double u) { return 0.2 * std::exp(-(u - 30.0) * (u - 30.0)); };
  const auto power = [&](double u) { return std::pow(uniformDisc(u), 2.0) + bump(u); };
  // The disc's power (2 J1(x)/x)^2, x = pi u, lies below 0.1/u^3 (sqrt(x)
  // |J1(x)| stays below 0.83); the bump adds its own.
  int calls = 0;
  const auto counted = [&](double u) {
    ++calls;
    return power(u);
  };
  const auto tail = [&](double u) {
    return 0.1 / std::pow(std::max(u, 1.0), 3.0) + (u < 40.0 ? 0.2 : 0.0);
  };
  const BeamShape far = searchBeam(counted, 100.0, tail);
  // The disc's lobes tilt the bump by a little.
  EXPECT_NEAR(far.peakSidelobeU, 30.0, 1e-4);
  EXPECT_NEAR(far.peakSidelobePower, 0.2, 1e-5);
  EXPECT_NEAR(far.firstSidelobeU, 1.63471935038184, 1e-7);
  // Samples to u = 40 and the refinement of each lobe on the way, against
  // 2,000 samples to the edge.
  EXPECT_LT(calls, 1200);

  calls = 0;
  const auto fallingTail = [](double u) { return 0.1 / std::pow(std::max(u, 1.0), 3.0); };
  const BeamShape near =
      searchBeam([&](double u) { return ++calls, std::pow(uniformDisc(u), 2.0); }, 100.0,
                 fallingTail);
  EXPECT_EQ(near.reach, BeamReach::Whole);
  EXPECT_NEAR(near.peakSidelobeU, 1.63471935038184, 1e-7);
  // 0.1/u^3 < 0.0175 (-17.57 dB) from u = 1.79: the samples end soon after
  // the first lobe's top, with the few their refinements take, not at 100.
  EXPECT_LT(calls, 2 * 20 + 100);
}

TEST(SearchBeamTest, WhatIsNotFoundIsNaN) {
  // Falls to half power, and no further within the limit.
  const BeamShape shallow =
      searchBeam([](double u) { return 1.0 / (1.0 + u * u); }, 40.0);
  EXPECT_NEAR(shallow.halfPowerU, 1.0, 1e-14);
  EXPECT_TRUE(std::isnan(shallow.firstNullU));
  EXPECT_TRUE(std::isnan(shallow.peakSidelobePower));
  // A beam that peaks off the axis has no figures.
  const BeamShape squint =
      searchBeam([](double u) { return std::pow(uniformDisc(u - 0.3), 2.0); }, 40.0);
  EXPECT_LT(std::pow(uniformDisc(-0.3), 2.0), 0.9);
  EXPECT_EQ(squint.reach, BeamReach::NoBeam);
  EXPECT_TRUE(std::isnan(squint.halfPowerU));
  EXPECT_TRUE(std::isnan(squint.firstNullU));
  const BeamShape broken = searchBeam([](double) { return std::nan(""); }, 40.0);
  EXPECT_TRUE(std::isnan(broken.halfPowerU));
  // A pattern that cannot be computed past its first lobe keeps the main
  // beam's figures, but has no peak.
  const BeamShape stopped = searchBeam(
      [](double u) { return u > 3.0 ? std::nan("") : std::pow(uniformDisc(u), 2.0); },
      40.0);
  EXPECT_EQ(stopped.reach, BeamReach::SidelobesUnresolved);
  EXPECT_NEAR(stopped.firstSidelobeU, 1.63471935038184, 1e-7);
  EXPECT_TRUE(std::isnan(stopped.peakSidelobePower));
}

}  // namespace radial_pattern_test
}  // namespace gregorian
