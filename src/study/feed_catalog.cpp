/*
 * Holds one row per feed law: its name, its parameter table and a factory that builds the model
 * from a study feed. feedLaw maps a kind to its row by a switch on fixed indices, so the array
 * order must match those cases. Each factory returns null when the feed lacks a value it needs,
 * rather than building a partial model.
 */
#include "study/feed_catalog.h"

#include <array>

#include "feeds/beamwidth_feed.h"
#include "feeds/cosq_feed.h"
#include "feeds/gaussian_feed.h"
#include "study/goals.h"

namespace gregorian {

namespace {

using P = FeedParameter;
using K = FeedParameter::Kind;

// Each entry gives the key, its kind, its field, a member pointer into StudyFeed and whether it
// may be left free.
constexpr P kBeamwidth[] = {
    {"beamwidth", K::Number, Field::Beamwidth, &StudyFeed::beamwidth, true},
    {"level", K::Number, Field::Level, &StudyFeed::level, true},
};
// taper_angle may not be left free. makeGaussian also accepts taperAtEdge in its place.
constexpr P kGaussian[] = {
    {"taper", K::Number, Field::Taper, &StudyFeed::taper, true},
    {"taper_angle", K::Number, Field::TaperAngle, &StudyFeed::taperAngle, false},
};
constexpr P kCosQ[] = {{"q", K::Number, Field::Q, &StudyFeed::q, true}};
// Measured takes only a file, so this entry leaves the number field and member pointer at their
// defaults.
constexpr P kMeasured[] = {{"file", K::File}};

std::shared_ptr<const FeedModel> makeBeamwidth(const StudyFeed& feed, const MeasuredFeed*,
                                               double) {
  if (!feed.beamwidth || !feed.level) return nullptr;
  return std::make_shared<const BeamwidthFeed>(
      FeedRequest{feed.beamwidth->value, feed.level->value});
}

std::shared_ptr<const FeedModel> makeGaussian(const StudyFeed& feed, const MeasuredFeed*,
                                              double edgeAngleDeg) {
  // Needs the taper and either a taper angle or the edge flag. With the flag set, the passed edge
  // angle is used even when a taper angle is also given.
  if (!feed.taper || !(feed.taperAngle || feed.taperAtEdge)) return nullptr;
  return std::make_shared<const GaussianFeed>(
      accurateValue(*feed.taper),
      feed.taperAtEdge ? edgeAngleDeg : accurateValue(*feed.taperAngle));
}

std::shared_ptr<const FeedModel> makeCosQ(const StudyFeed& feed, const MeasuredFeed*,
                                          double) {
  if (!feed.q) return nullptr;
  return std::make_shared<const CosQFeed>(accurateValue(*feed.q));
}

std::shared_ptr<const FeedModel> makeMeasured(const StudyFeed& feed,
                                              const MeasuredFeed* measured, double) {
  // The aliasing constructor with an empty owner makes a pointer that does not keep measured
  // alive, so the caller must keep the pattern for as long as the model is used.
  if (!feed.file || measured == nullptr) return nullptr;
  // Shared without ownership: the patterns read for the run outlive it.
  return std::shared_ptr<const FeedModel>(std::shared_ptr<void>(), measured);
}

const std::array<FeedLawRow, 4> kFeedLaws = {{
    {FeedLawKind::Beamwidth, "beamwidth", kBeamwidth, makeBeamwidth},
    {FeedLawKind::Gaussian, "gaussian", kGaussian, makeGaussian},
    {FeedLawKind::CosQ, "cosq", kCosQ, makeCosQ},
    {FeedLawKind::Measured, "measured", kMeasured, makeMeasured},
}};

}  // namespace

std::span<const FeedLawRow> feedLaws() { return kFeedLaws; }

const FeedLawRow& feedLaw(FeedLawKind kind) {
  switch (kind) {
    case FeedLawKind::Beamwidth:
      return kFeedLaws[0];
    case FeedLawKind::Gaussian:
      return kFeedLaws[1];
    case FeedLawKind::CosQ:
      return kFeedLaws[2];
    case FeedLawKind::Measured:
      return kFeedLaws[3];
  }
  // Reached only for a value outside the listed enumerators; it falls back to the first row.
  return kFeedLaws[0];
}

// Lists the names in catalog order.
std::string feedLawNames() {
  std::array<std::string_view, kFeedLaws.size()> names;
  for (std::size_t i = 0; i < kFeedLaws.size(); ++i) names[i] = kFeedLaws[i].name;
  return quotedAlternatives(names.data(), names.size());
}

}  // namespace gregorian
