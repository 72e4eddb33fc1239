#pragma once
// The far field of a feed on a design in double precision from the exact
// surfaces, sampled as finely as its lobes need: the pattern a picture
// draws beside the dialog's rows, which sample the aperture at 201 radii
// and alias past their sampling limit.

#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "accurate/design_aperture.h"
#include "accurate/radial_pattern.h"

namespace gregorian {

class FeedModel;
struct GregorianDesign;

// Samples per unit of u: a lobe of any aperture is about one unit of u
// wide, so every lobe is drawn by ten samples at least (its top within
// 0.4 dB); the main beam's figures are found exactly and drawn through.
inline constexpr double kAccurateSamplesPerU = 10.0;
// The accurate pattern is computed out to this |u| at most: its cost grows
// as the square of the reach (nodes and samples both grow with it), about
// 0.5 s on one core at this reach.
inline constexpr double kAccurateReachU = 256.0;

// The pattern sampled over a stretch of u, levels relative to the axis.
struct AccurateSamples {
  std::vector<double> u;
  std::vector<double> dB;  // NaN where the field could not be resolved
  // The main beam found on the positive side, out to the stretch's end.
  BeamShape beam;
  double firstNullDb = std::numeric_limits<double>::quiet_NaN();
};

class AccuratePattern {
 public:
  // nullptr where the budget has no aperture (an impossible design, an
  // unphysical feed).
  static std::shared_ptr<const AccuratePattern> of(const GregorianDesign& design,
                                                   std::shared_ptr<const FeedModel> feed);

  // |E(u)/E(0)| over [from, to] (clipped to the reach), without the
  // obliquity factor when electricalSize is 0, with (1 + cos theta)/2 for
  // sin(theta) = u/electricalSize otherwise; empty where nothing of the
  // stretch lies within the reach or the field cannot be resolved.
  // At least minimumSamples samples, evenly spaced, and the beam's figures.
  AccurateSamples sample(double from, double to, double electricalSize,
                         int minimumSamples) const;

 private:
  AccuratePattern(AccurateAperture lit, std::shared_ptr<const FeedModel> feed)
      : feed_(std::move(feed)), lit_(std::move(lit)) {}

  std::shared_ptr<const FeedModel> feed_;  // the aperture's field refers to it
  AccurateAperture lit_;
};

}  // namespace gregorian
