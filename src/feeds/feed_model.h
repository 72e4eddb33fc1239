#pragma once
// A feed law: the one place where a law lives. Every law has two faces.
//
// The dialog's face is single precision, with the operations of the dialog's
// method in their order: its numbers are printed and never move. The
// accurate face is double precision, for the efficiency budget, which stands
// beside the dialog's numbers and never replaces them.
//
// Angles are measured from the feed axis, in radians.

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace gregorian {

// The far field along one direction: the amplitude relative to the peak (a
// field ratio, 0 where the feed radiates nothing) and the phase in radians.
struct FeedField {
  double amplitude = 0.0;
  double phase = 0.0;
};

class FeedModel {
 public:
  virtual ~FeedModel() = default;

  // The dialog's face. Relative field amplitude along a ray psi off the axis.
  virtual float amplitude(float psi) const = 0;
  // Fraction of the feed's power inside a cone of half angle psiEdge.
  virtual float powerInsideCone(float psiEdge) const = 0;
  // The exponent P when the law is cos(psi/2)^P, which the aperture keeps to
  // be shown with it; NaN for a law of another form, which has no such P.
  virtual float exponent() const { return std::numeric_limits<float>::quiet_NaN(); }

  // The accurate face: the field along psi, and the fraction of the feed's
  // whole power inside a cone of half angle psiEdge.
  virtual FeedField field(double psi) const = 0;
  virtual double accuratePowerInsideCone(double psiEdge) const = 0;

  // Why the law describes no physical feed, one warning's text each (without
  // the program's prefix); empty for a physical feed.
  virtual std::vector<std::string> unphysical() const = 0;

  // Why the law cannot light a subreflector of half angle psiEdge: a law
  // known only up to some angle (a measured table) that stops short of the
  // edge. Empty when it can; a law of the whole sphere always can.
  virtual std::string coverageFault(double psiEdge) const {
    (void)psiEdge;
    return {};
  }
  // Feed angles where the accurate field is smooth only on either side (a
  // measured table's rows): quadrature splits its range there.
  virtual std::vector<double> joinAngles() const { return {}; }
};

// A feed as the user types it: its beamwidth (degrees, the full angle between
// the two directions at the level) and the level there (dB below the peak).
struct FeedRequest {
  float beamwidth = 0.0f;
  float level = 0.0f;
};

// How a typed feed becomes a model; the dialog is handed one (dialogFeed in
// efficiency.h unless told otherwise), and every feed it applies goes
// through it.
using FeedLaw = std::function<std::unique_ptr<FeedModel>(const FeedRequest&)>;

}  // namespace gregorian
