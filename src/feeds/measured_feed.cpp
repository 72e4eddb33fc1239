#include "feeds/measured_feed.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "feeds/cone_power.h"
#include "format/shown_value.h"
#include "io/shown_text.h"

namespace gregorian {

namespace {

// The spline is smooth between two rows: one to three pieces suffice there,
// and a table of thousands of rows still gets this many.
constexpr int kMinPiecesPerRow = 16;
// A table that holds less than this share of its power beyond the
// subreflector's edge ends there, as far as the spillover can tell.
constexpr double kSpilloverResolved = 1e-6;

double radians(double degrees) { return degrees * (std::numbers::pi / 180.0); }

// A level for a message, to the hundredth of a dB a table is read to.
std::string levelText(double levelDb) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", levelDb);
  return text;
}

// Second derivatives of the cubic spline through (x, y) with a level slope
// at the first knot, the axis, about which a feed's pattern is symmetric,
// and no curvature at the last (the natural end: nothing is known beyond
// it). The tridiagonal system is solved by elimination from the first row
// down.
std::vector<double> splineCurvature(const std::vector<double>& x,
                                    const std::vector<double>& y) {
  const std::size_t n = x.size();
  std::vector<double> m(n, 0.0);
  std::vector<double> diagonal(n - 1, 0.0);
  std::vector<double> rhs(n - 1, 0.0);
  diagonal[0] = 2.0 * (x[1] - x[0]);
  rhs[0] = 6.0 * (y[1] - y[0]) / (x[1] - x[0]);
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const double h0 = x[i] - x[i - 1];
    const double h1 = x[i + 1] - x[i];
    const double factor = h0 / diagonal[i - 1];
    diagonal[i] = 2.0 * (h0 + h1) - factor * h0;
    rhs[i] =
        6.0 * ((y[i + 1] - y[i]) / h1 - (y[i] - y[i - 1]) / h0) - factor * rhs[i - 1];
  }
  for (std::size_t i = n - 1; i-- > 0;) {
    m[i] = (rhs[i] - (x[i + 1] - x[i]) * m[i + 1]) / diagonal[i];
  }
  return m;
}

}  // namespace

MeasuredFeed::MeasuredFeed(MeasuredPattern pattern) : pattern_(std::move(pattern)) {
  const std::size_t n = pattern_.angleDeg.size();
  if (n < static_cast<std::size_t>(kMeasuredMinimumRows) ||
      pattern_.levelDb.size() != n ||
      (!pattern_.phaseDeg.empty() && pattern_.phaseDeg.size() != n)) {
    faults_.push_back("the measured pattern " + shownName(pattern_.source) +
                      " has too few rows or columns of unequal length: no physical feed");
    return;
  }
  bool ordered = pattern_.angleDeg.front() == 0.0 &&
                 pattern_.angleDeg.back() <= kMeasuredLastAngleDeg;
  for (std::size_t i = 1; i < n; ++i) {
    if (!(pattern_.angleDeg[i] > pattern_.angleDeg[i - 1])) ordered = false;
  }
  if (!ordered) {
    faults_.push_back("the angles of the measured pattern " + shownName(pattern_.source) +
                      " do not ascend from 0 to at most 180 degrees: no physical feed");
  }
  const auto finite = [](const std::vector<double>& v) {
    return std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); });
  };
  if (!finite(pattern_.angleDeg) || !finite(pattern_.levelDb) ||
      !finite(pattern_.phaseDeg)) {
    faults_.push_back("the measured pattern " + shownName(pattern_.source) +
                      " holds values that are not finite: no physical feed");
  }
  if (!faults_.empty()) return;
  knots_.resize(n);
  std::transform(pattern_.angleDeg.begin(), pattern_.angleDeg.end(), knots_.begin(),
                 radians);
  curvature_ = splineCurvature(knots_, pattern_.levelDb);
  powerToKnot_.assign(n, 0.0);
  // The rows share one integral's bound on the work.
  const int share =
      std::max(kQuadratureMaxPieces / static_cast<int>(n - 1), kMinPiecesPerRow);
  for (std::size_t i = 1; i < n; ++i) {
    powerToKnot_[i] =
        powerToKnot_[i - 1] + conePower(*this, knots_[i - 1], knots_[i], share);
  }
}

float MeasuredFeed::amplitude(float psi) const {
  return static_cast<float>(field(static_cast<double>(psi)).amplitude);
}

float MeasuredFeed::powerInsideCone(float psiEdge) const {
  return static_cast<float>(accuratePowerInsideCone(static_cast<double>(psiEdge)));
}

FeedField MeasuredFeed::field(double psi) const {
  if (!faults_.empty()) return {std::nan(""), std::nan("")};
  const double angle = std::fabs(psi);
  if (!(angle <= knots_.back())) return {0.0, 0.0};
  // The interval [knots_[i], knots_[i + 1]] that holds the angle.
  const std::size_t i = std::min<std::size_t>(
      static_cast<std::size_t>(std::upper_bound(knots_.begin(), knots_.end(), angle) -
                               knots_.begin()) -
          1,
      knots_.size() - 2);
  const double h = knots_[i + 1] - knots_[i];
  const double a = (knots_[i + 1] - angle) / h;
  const double b = (angle - knots_[i]) / h;
  const std::vector<double>& y = pattern_.levelDb;
  const double levelDb =
      a * y[i] + b * y[i + 1] +
      ((a * a * a - a) * curvature_[i] + (b * b * b - b) * curvature_[i + 1]) * h * h /
          6.0;
  double phase = 0.0;
  if (!pattern_.phaseDeg.empty()) {
    phase = radians(a * pattern_.phaseDeg[i] + b * pattern_.phaseDeg[i + 1]);
  }
  return {std::pow(10.0, levelDb / 20.0), phase};
}

double MeasuredFeed::accuratePowerInsideCone(double psiEdge) const {
  if (!faults_.empty() || std::isnan(psiEdge)) return std::nan("");
  const double edge = std::min(std::fabs(psiEdge), knots_.back());
  const std::size_t i = static_cast<std::size_t>(
      std::upper_bound(knots_.begin(), knots_.end(), edge) - knots_.begin() - 1);
  return (powerToKnot_[i] + conePower(*this, knots_[i], edge)) / powerToKnot_.back();
}

std::vector<std::string> MeasuredFeed::unphysical() const { return faults_; }

double MeasuredFeed::lastAngle() const {
  return faults_.empty() ? knots_.back() : std::nan("");
}

std::string coverageFault(const MeasuredFeed& feed, double psiEdge) {
  if (feed.lastAngle() >= psiEdge) return {};
  const MeasuredPattern& pattern = feed.pattern();
  const double edgeDeg = psiEdge * (180.0 / std::numbers::pi);
  if (std::isnan(feed.lastAngle()) || !std::isfinite(edgeDeg)) {
    return "the measured pattern " + shownName(pattern.source) +
           " cannot light the subreflector";
  }
  char edge[32];
  std::snprintf(edge, sizeof edge, "%.2f", edgeDeg);
  return "the measured pattern " + shownName(pattern.source) + " ends at " +
         shownValue(pattern.angleDeg.back()) +
         " degrees, before the subreflector's edge at " + edge + " degrees";
}

std::string MeasuredFeed::coverageFault(double psiEdge) const {
  return gregorian::coverageFault(*this, psiEdge);
}

double lastLevelDb(const MeasuredFeed& feed) {
  return std::isnan(feed.lastAngle()) ? std::nan("") : feed.pattern().levelDb.back();
}

std::string MeasuredFeed::spilloverFault(double psiEdge) const {
  if (std::isnan(lastAngle()) || !coverageFault(psiEdge).empty()) return {};
  const double lastDeg = pattern_.angleDeg.back();
  if (lastDeg >= kMeasuredLastAngleDeg || lastLevelDb(*this) <= kNegligibleLevelDb)
    return {};
  // What the table holds beyond the edge is no measure of the power there.
  if (1.0 - accuratePowerInsideCone(psiEdge) > kSpilloverResolved) return {};
  char edge[32];
  std::snprintf(edge, sizeof edge, "%.2f", psiEdge * (180.0 / std::numbers::pi));
  return "the measured pattern " + shownName(pattern_.source) + " ends at " +
         shownValue(lastDeg) + " degrees, at the subreflector's edge (" + edge +
         " degrees), at " + levelText(lastLevelDb(*this)) +
         " dB: the power beyond it is unknown, no spillover";
}

}  // namespace gregorian
