#pragma once
// A feed law: the one place where a law lives. Every law has two faces.
//
// The dialog's face is single precision, with the operations of the dialog's
// method in their order: its numbers are printed and never move. The
// accurate face is double precision, for the efficiency budget, which stands
// beside the dialog's numbers and never replaces them.
//
// Angles are measured from the feed axis, in radians.

#include <string>
#include <vector>

namespace gregorian {

// The feed's far field along one direction: the amplitude relative to the
// peak (a field ratio, 0 where the feed radiates nothing) and the phase in
// radians.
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

  // The accurate face: the field along psi, and the fraction of the feed's
  // whole power inside a cone of half angle psiEdge.
  virtual FeedField field(double psi) const = 0;
  virtual double accuratePowerInsideCone(double psiEdge) const = 0;

  // Why the law describes no physical feed, one warning's text each (without
  // the program's prefix); empty for a physical feed.
  virtual std::vector<std::string> unphysical() const = 0;
};

}  // namespace gregorian
