#pragma once
// A Gaussian beam given by its taper: the level at angle theta off the axis
// is -T (theta/thetaT)^2 dB, T dB down at thetaT.

#include <string>
#include <vector>

#include "feeds/feed_model.h"

namespace gregorian {

class GaussianFeed final : public FeedModel {
 public:
  // taperDb: T, dB below the peak, positive; taperAngleDeg: thetaT in
  // degrees, as the user gives it.
  GaussianFeed(double taperDb, double taperAngleDeg);

  // The dialog's face is the accurate face rounded: the law has no
  // single-precision method of its own to reproduce.
  float amplitude(float psi) const override;
  float powerInsideCone(float psiEdge) const override;

  // The beam is defined over the whole sphere, 0 <= psi <= pi; psi beyond pi
  // is clamped there. The phase is flat.
  FeedField field(double psi) const override;
  // No closed form: the integral over the cone by quadrature (cone_power.h)
  // over the integral over the sphere.
  double accuratePowerInsideCone(double psiEdge) const override;

  std::vector<std::string> unphysical() const override;

 private:
  double taperDb_;
  double taperAngleDeg_;
  // The field is exp(-decay psi^2), psi in radians.
  double decay_;
  bool physical_;
  double wholePower_;
};

}  // namespace gregorian
