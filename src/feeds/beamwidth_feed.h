#pragma once
// The dialog's feed law: amplitude cos(psi/2)^P about the feed axis, P >= 0
// (0 is an isotropic feed), with P fitted so that the amplitude is down by
// the typed level at half the typed beamwidth.

#include <string>
#include <vector>

#include "feeds/feed_model.h"

namespace gregorian {

class BeamwidthFeed final : public FeedModel {
 public:
  explicit BeamwidthFeed(const FeedRequest& request);

  // cos(psi/2)^P in single precision, P from PATEXP.
  float amplitude(float psi) const override;
  // 1 - cos(psiEdge/2)^(2(P + 1)) in single precision.
  float powerInsideCone(float psiEdge) const override;
  float exponent() const override { return exponent_; }

  // Valid for psi and psiEdge in [0, pi]; the phase is 0 everywhere.
  FeedField field(double psi) const override;
  double accuratePowerInsideCone(double psiEdge) const override;
  // The exponent of the accurate face.
  double accurateExponent() const { return accurateExponent_; }

  // A beamwidth describes a feed only between 0 and 360 degrees (in
  // magnitude: a negative beamwidth is used by its magnitude), and a level
  // only when it lies below the peak, not at 0 dB, and is finite.
  std::vector<std::string> unphysical() const override;

 private:
  FeedRequest request_;
  float exponent_;
  double accurateExponent_;
};

}  // namespace gregorian
