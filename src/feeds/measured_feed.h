#pragma once
// A feed given by a measured pattern: its rows of angle (degrees, from 0
// ascending), level (dB) and optionally phase (degrees), as the study's
// input layer read them from a file (study/pattern_file.h).

#include <string>
#include <vector>

#include "feeds/feed_model.h"

namespace gregorian {

struct MeasuredPattern {
  std::string source;            // the file name, for messages
  std::vector<double> angleDeg;  // 0 first, strictly ascending, at most 180
  std::vector<double> levelDb;   // largest 0: normalised when read
  std::vector<double> phaseDeg;  // empty when the table has no phase column
  // What the reader did or found that the user should know of, one warning's
  // text each (without the program's prefix).
  std::vector<std::string> notes;
};

// A level at or below this (dB below the peak) carries no power worth
// counting: a table that ends there may end anywhere.
inline constexpr double kNegligibleLevelDb = -40.0;

// A table needs its first and its last angle at least.
inline constexpr int kMeasuredMinimumRows = 2;
// The largest angle a table can hold, degrees: the far side of the feed.
inline constexpr double kMeasuredLastAngleDeg = 180.0;

class MeasuredFeed final : public FeedModel {
 public:
  explicit MeasuredFeed(MeasuredPattern pattern);

  // The dialog's face is the accurate face rounded: the law has no
  // single-precision method of its own to reproduce.
  float amplitude(float psi) const override;
  float powerInsideCone(float psiEdge) const override;

  // The level by a cubic spline in dB through the rows (level at the axis,
  // natural at the last row), the phase linearly between them; no field at
  // all past the last angle.
  FeedField field(double psi) const override;
  // By quadrature (cone_power.h) between consecutive rows, where the spline
  // is smooth, over the power up to the last angle.
  double accuratePowerInsideCone(double psiEdge) const override;

  // A table that did not come from the reader may break its rules.
  std::vector<std::string> unphysical() const override;
  // The table stops at its last angle; its rows are its joins.
  std::string coverageFault(double psiEdge) const override;
  std::string spilloverFault(double psiEdge) const override;
  std::vector<double> joinAngles() const override { return knots_; }

  // The last angle of the table, radians: the feed says nothing beyond it.
  double lastAngle() const;

  // The table as read, its levels normalised.
  const MeasuredPattern& pattern() const { return pattern_; }
  // The angles of its rows, radians (empty for a table with faults).
  const std::vector<double>& rowAngles() const { return knots_; }

 private:
  MeasuredPattern pattern_;
  std::vector<std::string> faults_;
  // Knots in radians and the spline's second derivatives there.
  std::vector<double> knots_;
  std::vector<double> curvature_;
  // Power from 0 up to each knot.
  std::vector<double> powerToKnot_;
};

// The level of the table's last row, dB below its peak (NaN for a table
// with faults).
double lastLevelDb(const MeasuredFeed& feed);

// Why the table cannot light a subreflector that subtends the half angle
// psiEdge (radians) at the feed: it stops short of the edge. Empty when it
// reaches it.
std::string coverageFault(const MeasuredFeed& feed, double psiEdge);

}  // namespace gregorian
