// The dialog applies the feed law it is handed, to the feeds it is asked for
// and to every row of a sweep: a session with another law reports that law's
// losses.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "feeds/feed_model.h"
#include "geometry/design.h"
#include "support/session_runner.h"
#include "support/test_support.h"

namespace gregorian {
namespace dialog_feed_law_test {

constexpr double kDegree = std::numbers::pi / 180.0;

// 20 log10 of the cosine of an angle.
double cosineDb(double angle) { return 20.0 * std::log10(std::cos(angle)); }

// Amplitude cos(psi)^q, nothing behind the feed, q fitted so that the
// amplitude is down by the level at half the beamwidth. Its power inside a
// cone of half angle psi is 1 - cos(psi)^(2q + 1).
class CosineQFeed final : public FeedModel {
 public:
  explicit CosineQFeed(const FeedRequest& request)
      : q_(-std::fabs(static_cast<double>(request.level)) /
           cosineDb(static_cast<double>(request.beamwidth) / 2.0 * kDegree)),
        singleQ_(static_cast<float>(q_)) {}

  float amplitude(float psi) const override { return std::pow(std::cos(psi), singleQ_); }
  float powerInsideCone(float psiEdge) const override {
    return 1.0f - std::pow(std::cos(psiEdge), 2.0f * singleQ_ + 1.0f);
  }
  FeedField field(double psi) const override {
    return {std::pow(std::cos(psi), q_), 0.0};
  }
  double accuratePowerInsideCone(double psiEdge) const override {
    return 1.0 - std::pow(std::cos(psiEdge), 2.0 * q_ + 1.0);
  }
  std::vector<std::string> unphysical() const override { return {}; }

 private:
  double q_;
  float singleQ_;
};

std::unique_ptr<FeedModel> cosineQFeed(const FeedRequest& request) {
  return std::make_unique<CosineQFeed>(request);
}

// The aperture radius reached by the feed ray theta radians off the feed
// axis, traced exactly in double precision: from the feed (a focus of the
// subreflector's ellipse) to the ellipse, through its other focus, the ring
// focus, to the paraboloid, which sends it out parallel at 2F tan(beta/2)
// from the ring focus.
double rayRadius(const GregorianDesign& g, double theta) {
  const double e = static_cast<double>(g.eccentricity);
  const double c = static_cast<double>(g.ellipseTwoC) / 2.0;
  const double ringRadius = static_cast<double>(g.subRadius);
  const double axisLength = static_cast<double>(g.focusAxisLength);
  const double semiLatusRectum = c * (1.0 - e * e) / e;
  const double majorAxis = std::atan2(ringRadius, axisLength);
  const double d = semiLatusRectum / (1.0 - e * std::cos(theta - majorAxis));
  const double beta =
      std::atan2(ringRadius - d * std::sin(theta), d * std::cos(theta) - axisLength);
  return ringRadius + 2.0 * static_cast<double>(g.focalLength) * std::tan(beta / 2.0);
}

// The taper of the aperture a feed of amplitude f(theta) lights, integrated
// over the feed angle instead of the radius: an isotropic feed puts
// sin(theta) dtheta into the ring r dr, so A r dr = sqrt(sin(theta) r
// |dr/dtheta|) f dtheta and A^2 r dr = sin(theta) f^2 dtheta. The square
// root at theta = 0 goes away with theta = t^2; composite Simpson in t on
// 4000 intervals, dr/dtheta by central differences, the largest radius the
// axial ray's. For the dialog's law at 60, 10 this is within 1e-10 dB of
// mpmath's adaptive quadrature of the same integrals (-0.6374160299 dB).
template <typename Amplitude>
double taperDb(const GregorianDesign& g, Amplitude f) {
  constexpr int kIntervals = 4000;
  constexpr double kStep = 1e-6;
  const double tEnd = std::sqrt(static_cast<double>(g.feedHalfAngle));
  const double h = tEnd / kIntervals;
  double fieldSum = 0.0;
  double powerSum = 0.0;
  for (int i = 0; i <= kIntervals; ++i) {
    const double t = i * h;
    const double theta = t * t;
    const double weight = (i == 0 || i == kIntervals) ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0);
    const double slope =
        (rayRadius(g, theta + kStep) - rayRadius(g, theta - kStep)) / (2.0 * kStep);
    const double jacobian = 2.0 * t;
    fieldSum += weight *
                std::sqrt(std::sin(theta) * rayRadius(g, theta) * std::fabs(slope)) *
                f(theta) * jacobian;
    powerSum += weight * std::sin(theta) * f(theta) * f(theta) * jacobian;
  }
  const double rim = rayRadius(g, 0.0);
  const double field = fieldSum * h / 3.0;
  const double power = powerSum * h / 3.0;
  return 10.0 * std::log10(2.0 * field * field / (rim * rim * power));
}

// The number after prefix on each line that starts with it.
std::vector<double> valuesAfter(const std::string& log, const std::string& prefix) {
  std::vector<double> values;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(prefix, 0) == 0)
      values.push_back(std::stod(line.substr(prefix.size())));
  }
  return values;
}

// The rows of the sweep table: beamwidth, spillover, taper and total.
std::vector<std::vector<double>> sweepRows(const std::string& log) {
  std::vector<std::vector<double>> rows;
  std::istringstream lines(log);
  bool inTable = false;
  for (std::string line; std::getline(lines, line);) {
    if (line == " Beamwidth  Spillover  Taper Loss   Total") {
      inTable = true;
    } else if (inTable) {
      std::istringstream fields(line);
      std::vector<double> row(4);
      if (!(fields >> row[0] >> row[1] >> row[2] >> row[3])) break;
      rows.push_back(row);
    }
  }
  return rows;
}

// The example design with two feeds, then a sweep of the beamwidth at the
// level 10 dB.
const std::vector<std::string> kSession = {
    "law.log", "0.8",    "2",  "0.4",       "0.6",  // the design
    "n",       "n",      "n",  "n",         "n",    // no machining table, no exports
    "y",       "60 10",  "n",  "n",                 // a feed, without patterns
    "y",       "100 12", "n",  "n",                 // another
    "n",                                            // no more feeds
    "y",       "1",      "10", "60,100,40",         // the sweep
    "0",       "0"};
constexpr FeedRequest kFeeds[] = {{60.0f, 10.0f}, {100.0f, 12.0f}};
constexpr FeedRequest kSweepRows[] = {{60.0f, 10.0f}, {100.0f, 10.0f}};

// A law as the test knows it independently: its amplitude along theta and
// its power inside a cone, in closed form.
struct LawCase {
  const char* label;
  FeedLaw law;
  double (*amplitude)(const FeedRequest& feed, double theta);
  double (*powerInsideCone)(const FeedRequest& feed, double edge);
};

double level(const FeedRequest& feed) {
  return std::fabs(static_cast<double>(feed.level));
}
double halfBeam(const FeedRequest& feed) {
  return static_cast<double>(feed.beamwidth) / 2.0 * kDegree;
}
// The dialog's law, cos(theta/2)^P, down by the level at half the beamwidth.
double dialogP(const FeedRequest& feed) {
  return -level(feed) / cosineDb(halfBeam(feed) / 2.0);
}
double cosineQ(const FeedRequest& feed) {
  return -level(feed) / cosineDb(halfBeam(feed));
}

const LawCase kLaws[] = {
    {"the dialog's law", FeedLaw{},
     [](const FeedRequest& f, double theta) {
       return std::pow(std::cos(theta / 2.0), dialogP(f));
     },
     [](const FeedRequest& f, double edge) {
       return 1.0 - std::pow(std::cos(edge / 2.0), 2.0 * (dialogP(f) + 1.0));
     }},
    {"cos^q", cosineQFeed,
     [](const FeedRequest& f, double theta) {
       return std::pow(std::cos(theta), cosineQ(f));
     },
     [](const FeedRequest& f, double edge) {
       return 1.0 - std::pow(std::cos(edge), 2.0 * cosineQ(f) + 1.0);
     }},
};

struct Losses {
  double spillover = 0.0;
  double taper = 0.0;
};

Losses expectedLosses(const LawCase& law, const GregorianDesign& design,
                      const FeedRequest& feed) {
  const double edge = static_cast<double>(design.feedHalfAngle);
  return {10.0 * std::log10(law.powerInsideCone(feed, edge)),
          taperDb(design, [&](double theta) { return law.amplitude(feed, theta); })};
}

// Each law's session reports that law's losses: the spillover to the closed
// form, the taper to taperDb, which the dialog's 201 samples follow to
// 1.5e-3 dB (their rule cannot follow the square-root fall of the amplitude
// at the rim); the log rounds both to 0.001 besides. And the two sessions
// report different losses.
TEST(DialogFeedLawTest, AnotherLawChangesTheReportedLosses) {
  ScratchFolder folder;
  const GregorianDesign design = designFor(0.8f, 2.0f, 0.4f, 0.6f).design;
  std::vector<std::string> logs;
  for (const LawCase& c : kLaws) {
    SCOPED_TRACE(c.label);
    SessionSetup setup;
    if (c.law) setup.options.feedLaw = c.law;
    const SessionRun s = runSession(kSession, folder, setup);
    ASSERT_EQ(s.status, 0);
    EXPECT_EQ(s.err, "");
    const std::vector<double> spillovers = valuesAfter(s.log, " Spillover Loss dB =");
    const std::vector<double> tapers = valuesAfter(s.log, " Amplitude Taper   =");
    ASSERT_EQ(spillovers.size(), std::size(kFeeds));
    ASSERT_EQ(tapers.size(), std::size(kFeeds));
    for (std::size_t i = 0; i < std::size(kFeeds); ++i) {
      SCOPED_TRACE(kFeeds[i].beamwidth);
      const Losses expected = expectedLosses(c, design, kFeeds[i]);
      EXPECT_NEAR(spillovers[i], expected.spillover, 6e-4);
      EXPECT_NEAR(tapers[i], expected.taper, 2e-3);
    }
    const std::vector<std::vector<double>> rows = sweepRows(s.log);
    ASSERT_EQ(rows.size(), std::size(kSweepRows));
    for (std::size_t i = 0; i < std::size(kSweepRows); ++i) {
      SCOPED_TRACE(kSweepRows[i].beamwidth);
      const Losses expected = expectedLosses(c, design, kSweepRows[i]);
      EXPECT_EQ(rows[i][0], static_cast<double>(kSweepRows[i].beamwidth));
      EXPECT_NEAR(rows[i][1], expected.spillover, 6e-4);
      EXPECT_NEAR(rows[i][2], expected.taper, 2e-3);
    }
    logs.push_back(s.log);
  }
  EXPECT_NE(valuesAfter(logs[0], " Spillover Loss dB ="),
            valuesAfter(logs[1], " Spillover Loss dB ="));
  EXPECT_NE(valuesAfter(logs[0], " Amplitude Taper   ="),
            valuesAfter(logs[1], " Amplitude Taper   ="));
  EXPECT_NE(sweepRows(logs[0]), sweepRows(logs[1]));
}

}  // namespace dialog_feed_law_test
}  // namespace gregorian
