#pragma once
// The cos^q law: amplitude cos(theta)^q off the axis, nothing behind the
// feed (beyond 90 degrees).

#include <string>
#include <vector>

#include "feeds/feed_model.h"

namespace gregorian {

class CosQFeed final : public FeedModel {
 public:
  // q >= 0; q = 0 lights the forward hemisphere evenly.
  explicit CosQFeed(double q);

  // std::pow(std::cos(psi), q) in single precision, the law's natural
  // float form, and the closed form of the cone's power in float.
  float amplitude(float psi) const override;
  float powerInsideCone(float psiEdge) const override;

  // Flat phase.
  FeedField field(double psi) const override;
  // Closed form: 1 - cos(psi)^(2q + 1) up to 90 degrees, all of it beyond.
  double accuratePowerInsideCone(double psiEdge) const override;

  std::vector<std::string> unphysical() const override;

 private:
  double q_;
};

}  // namespace gregorian
