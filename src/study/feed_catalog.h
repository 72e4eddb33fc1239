#pragma once
// The feed laws a study may name, in one catalog: each law's name, its
// parameters (each a value of the study, whose row in study_values.cpp
// gives its unit and rule) and how its model is made. The study reader and
// the results table read it. A new law usable in studies is its class
// (src/feeds/), one FeedLawKind and one row here, with its parameters'
// rows of study values.

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "feeds/feed_model.h"
#include "feeds/measured_feed.h"
#include "study/study.h"

namespace gregorian {

struct FeedParameter {
  std::string_view key;
  enum class Kind { Number, File } kind = Kind::Number;
  // Number: its field and where the feed holds it.
  Field field = Field::Beamwidth;
  std::optional<Real> StudyFeed::*number = nullptr;
  // Whether it may be left free ({ min, max }).
  bool optimisable = false;
};

struct FeedLawRow {
  FeedLawKind kind;
  std::string_view name;  // model = "gaussian"
  std::span<const FeedParameter> parameters;
  // The law's model of a feed that holds every parameter (measured: its
  // pattern, read beforehand; a Gaussian taper held at the subreflector's
  // edge: the edge's angle from the axis, in degrees); nothing otherwise.
  std::shared_ptr<const FeedModel> (*make)(const StudyFeed& feed,
                                           const MeasuredFeed* measured,
                                           double edgeAngleDeg);
};

// Every law, in the order of FeedLawKind (and of the results' columns).
std::span<const FeedLawRow> feedLaws();

const FeedLawRow& feedLaw(FeedLawKind kind);

// Every law's name, quoted, as a refusal lists them.
std::string feedLawNames();

}  // namespace gregorian
