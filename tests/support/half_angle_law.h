#pragma once
// The dialog's feed law cos(psi/2)^P on the accurate face only, for tests
// of the double-precision numerics that need a law with a closed-form cone
// power, 1 - cos(psi/2)^(2(P+1)).

#include <cmath>
#include <string>
#include <vector>

#include "illumination/feed_model.h"

namespace gregorian {

class HalfAngleLaw final : public FeedModel {
 public:
  explicit HalfAngleLaw(double exponent) : p_(exponent) {}
  float amplitude(float) const override { return 0.0f; }
  float powerInsideCone(float) const override { return 0.0f; }
  FeedField field(double psi) const override {
    return {std::pow(std::cos(psi / 2.0), p_), 0.0};
  }
  double accuratePowerInsideCone(double psiEdge) const override {
    return 1.0 - std::pow(std::cos(psiEdge / 2.0), 2.0 * (p_ + 1.0));
  }
  std::vector<std::string> unphysical() const override { return {}; }

 private:
  double p_;
};

}  // namespace gregorian
