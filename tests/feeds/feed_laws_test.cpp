/*
 * Checks the feed laws against closed forms and high-precision references. conePower's quadrature
 * is held against the two laws with a closed form, cos^q and the dialog's beamwidth law. CosQFeed
 * and GaussianFeed are each checked on two faces: the float amplitude and powerInsideCone, and the
 * double field and accuratePowerInsideCone. Every unphysical case tried reports its reasons and
 * gives a NaN accurate power.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "feeds/beamwidth_feed.h"
#include "feeds/cone_power.h"
#include "feeds/cosq_feed.h"
#include "feeds/gaussian_feed.h"

namespace gregorian {
namespace feed_laws_test {

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The quadrature behind the Gaussian and the measured laws, held against the
// closed forms of the two laws that have one. The integral is unnormalised:
// the whole sphere's power is 2/(2q + 1) for cos^q and 2/(P + 1) for the
// dialog's law cos(psi/2)^P.
TEST(ConePowerTest, AgreesWithClosedForms) {
  struct CosQCase {
    const char* label;
    double q;
    double edgeDeg;
  };
  const CosQCase kCosQ[] = {{"even hemisphere, wide", 0.0, 89.0},
                            {"moderate", 2.5, 40.0},
                            {"narrow beam, small cone", 80.0, 5.0},
                            {"narrow beam, whole hemisphere", 80.0, 90.0}};
  for (const CosQCase& c : kCosQ) {
    SCOPED_TRACE(c.label);
    const double psi = radians(c.edgeDeg);
    // conePower is unnormalised, so multiplying by 2q + 1 scales the sphere's power to 1. For
    // example, q = 2.5 gives a factor of 6, and the closed form is then 1 - cos(40 deg)^6.
    const double power = conePower(CosQFeed(c.q), 0.0, psi) * (2.0 * c.q + 1.0);
    EXPECT_NEAR(power, 1.0 - std::pow(std::cos(psi), 2.0 * c.q + 1.0), 1e-13);
  }
  struct BeamCase {
    const char* label;
    FeedRequest request;
    double edgeDeg;
  };
  const BeamCase kBeam[] = {{"wide", {110.0f, 12.0f}, 60.0},
                            {"narrow beam, small cone", {10.0f, 20.0f}, 5.0},
                            {"narrow beam, whole sphere", {10.0f, 20.0f}, 180.0}};
  for (const BeamCase& c : kBeam) {
    SCOPED_TRACE(c.label);
    const BeamwidthFeed feed(c.request);
    const double p = feed.accurateExponent();
    const double psi = radians(c.edgeDeg);
    // The law cos(psi/2)^P has power cos(psi/2)^(2P). Substituting u = cos(psi/2) in its integral
    // gives 2/(P + 1) (1 - u^(2(P + 1))), hence the factor (P + 1)/2 and the exponent 2(P + 1).
    const double power = conePower(feed, 0.0, psi) * (p + 1.0) / 2.0;
    EXPECT_NEAR(power, 1.0 - std::pow(std::cos(psi / 2.0), 2.0 * (p + 1.0)), 1e-13);
  }
}

TEST(CosQFeedTest, ClosedFormPowerAndFaces) {
  const CosQFeed feed(4.0);
  // cos 60 degrees is 0.5, and with q = 4 the power exponent 2q + 1 is 9.
  EXPECT_NEAR(feed.accuratePowerInsideCone(radians(60.0)), 1.0 - std::pow(0.5, 9.0),
              1e-15);
  // A cone of a hundredth of a degree: 1 - cos^9 would keep only 7 digits.
  const double tiny = radians(0.01);
  // For small psi, cos^9 is about 1 - 9 psi^2/2, so the cone holds about 4.5 psi^2.
  EXPECT_NEAR(feed.accuratePowerInsideCone(tiny) / (4.5 * tiny * tiny), 1.0, 1e-6);
  // At 90 degrees and beyond, the whole power lies inside the cone, since the law is zero behind
  // the feed.
  EXPECT_EQ(feed.accuratePowerInsideCone(radians(90.0)), 1.0);
  EXPECT_EQ(feed.accuratePowerInsideCone(radians(150.0)), 1.0);

  // Nothing behind the feed, on both faces, even for a fractional q whose
  // power of a negative cosine would be NaN.
  const CosQFeed fractional(1.5);
  EXPECT_EQ(fractional.field(radians(120.0)).amplitude, 0.0);
  EXPECT_EQ(fractional.amplitude(2.0f), 0.0f);
  EXPECT_EQ(fractional.powerInsideCone(2.0f), 1.0f);
  // The float face is computed with float cos and pow, so it matches exactly.
  EXPECT_EQ(fractional.amplitude(0.5f), std::pow(std::cos(0.5f), 1.5f));
  EXPECT_EQ(fractional.field(0.5).phase, 0.0);
  // With q = 1.5 the power exponent 2q + 1 is 4, and the float face agrees with the double closed
  // form to 1e-6.
  EXPECT_NEAR(fractional.powerInsideCone(1.0f), 1.0 - std::pow(std::cos(1.0), 4.0), 1e-6);
}

TEST(CosQFeedTest, UnphysicalExponents) {
  EXPECT_TRUE(CosQFeed(0.0).unphysical().empty());
  // A negative, NaN or infinite q each gives exactly one reason, while q = 0 gives none.
  for (const double q : {-0.5, std::nan(""), kInfinity}) {
    SCOPED_TRACE(q);
    const CosQFeed feed(q);
    ASSERT_EQ(feed.unphysical().size(), 1u);
    EXPECT_TRUE(std::isnan(feed.accuratePowerInsideCone(1.0)));
  }
  EXPECT_EQ(CosQFeed(-0.5).unphysical()[0],
            "cos^q exponent -0.5 is not a number of 0 or more: no physical feed");
}

TEST(GaussianFeedTest, LevelFollowsTheTaper) {
  const GaussianFeed feed(12.0, 55.0);
  const auto db = [&](double deg) {
    return 20.0 * std::log10(feed.field(radians(deg)).amplitude);
  };
  EXPECT_NEAR(db(0.0), 0.0, 1e-15);
  // The field is Gaussian in psi, so doubling the angle from 55 to 110 degrees quadruples the
  // level, from -12 to -48 dB. The law is also even in psi.
  EXPECT_NEAR(db(55.0), -12.0, 1e-12);
  EXPECT_NEAR(db(110.0), -48.0, 1e-12);
  EXPECT_NEAR(db(-55.0), -12.0, 1e-12);
  // The float amplitude is the double field rounded to float.
  EXPECT_EQ(feed.amplitude(0.5f), static_cast<float>(feed.field(0.5).amplitude));
}

// Reference: the same integrals in 30-digit arithmetic,
//   python3 -c "from mpmath import *; mp.dps=30; T,t,p=12,55,30;
//     b=T*log(10)/(20*radians(t)**2); f=lambda x: exp(-2*b*x*x)*sin(x);
//     print(quad(f,[0,radians(p)/2,radians(p)])/quad(f,[0,radians(t)/2,radians(t),pi]))"
// (likewise for the other rows).
TEST(GaussianFeedTest, PowerInsideConeByQuadrature) {
  struct Case {
    const char* label;
    double taperDb;
    double taperAngleDeg;
    double edgeDeg;
    double expected;
  };
  const Case kCases[] = {
      {"10 dB at 60, edge 60", 10.0, 60.0, 60.0, 0.91784265856707793},
      {"12 dB at 55, edge 30", 12.0, 55.0, 30.0, 0.58073385988760647},
      {"3 dB at 20, edge 45", 3.0, 20.0, 45.0, 0.97276768579823171},
      {"40 dB at 10, edge 12", 40.0, 10.0, 12.0, 0.99999827487887413},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    const GaussianFeed feed(c.taperDb, c.taperAngleDeg);
    EXPECT_TRUE(feed.unphysical().empty());
    // The double face is held to 1e-13 of the mpmath quadrature, and the float face to 1e-6.
    EXPECT_NEAR(feed.accuratePowerInsideCone(radians(c.edgeDeg)), c.expected, 1e-13);
    EXPECT_NEAR(feed.powerInsideCone(static_cast<float>(radians(c.edgeDeg))), c.expected,
                1e-6);
  }
  const GaussianFeed feed(10.0, 60.0);
  // A cone at pi or wider holds all the power, and a cone of zero angle holds none.
  EXPECT_EQ(feed.accuratePowerInsideCone(std::numbers::pi), 1.0);
  EXPECT_EQ(feed.accuratePowerInsideCone(4.0), 1.0);
  EXPECT_EQ(feed.accuratePowerInsideCone(0.0), 0.0);
}

TEST(GaussianFeedTest, UnphysicalParameters) {
  struct Case {
    const char* label;
    double taperDb;
    double taperAngleDeg;
    std::size_t reasons;
  };
  const Case kCases[] = {{"no taper", 0.0, 30.0, 1},
                         {"negative taper", -3.0, 30.0, 1},
                         {"taper NaN", std::nan(""), 30.0, 1},
                         {"angle 0", 10.0, 0.0, 1},
                         {"angle beyond 180", 10.0, 190.0, 1},
                         {"angle infinite and taper negative", -1.0, kInfinity, 2}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    const GaussianFeed feed(c.taperDb, c.taperAngleDeg);
    EXPECT_EQ(feed.unphysical().size(), c.reasons);
    EXPECT_TRUE(std::isnan(feed.accuratePowerInsideCone(1.0)));
  }
  EXPECT_EQ(GaussianFeed(-3.0, 30.0).unphysical()[0],
            "Gaussian taper -3 dB is not a positive number: no physical feed");
}

}  // namespace feed_laws_test
}  // namespace gregorian
