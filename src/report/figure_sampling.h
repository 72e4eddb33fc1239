#pragma once
// What a pattern picture draws beside the dialog's rows so that they cannot
// be taken for more than they are: where the rows stop describing the
// antenna (the sampling limit of the dialog's 201 aperture samples), and,
// with the accurate budget, the accurate pattern with its beam.

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "accurate/accurate_pattern.h"
#include "dialog_method/aperture.h"
#include "plot/thinning.h"

namespace gregorian {

// The dialog's integral samples the aperture at 201 radii Δρ apart: past
// u = D/(2Δρ) its rows show the sampling's grating lobes, not the antenna.
double samplingLimitU(const ApertureDistribution& aperture);

// The sampling limit in a table's x: u itself, or the angle from the axis
// where sin(theta) D/lambda reaches it (NaN when it lies beyond 90°).
struct SamplingLimit {
  double x = std::numeric_limits<double>::quiet_NaN();
  std::string label;    // over the shaded stretch
  std::string caption;  // what it means
};
SamplingLimit uSpaceSamplingLimit(double limitU, double stepInDiameters);
SamplingLimit angularSamplingLimit(double limitU, double stepInDiameters,
                                   double electricalSize);

// The accurate pattern in a table's x and in its reference (dB added to
// the level relative to the axis), with its beam's figures as hollow marks.
struct AccurateOverlay {
  std::vector<plot::Polyline> runs;
  std::vector<plot::Point> marks;
  std::string caption;
};

// Over the table's x from lo to hi; electricalSize 0 for a U-space table
// (x is u, no obliquity factor), D/lambda for an angular one (x in
// degrees). Empty runs when nothing could be computed.
AccurateOverlay accurateOverlay(const AccuratePattern& pattern, double lo, double hi,
                                double electricalSize, double referenceDb);

}  // namespace gregorian
