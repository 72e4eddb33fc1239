#include "study/study.h"

#include <charconv>
#include <system_error>

#include "io/shown_text.h"

namespace gregorian {

namespace {

// The design, feed and pattern a field names, or nullptr where the study
// has none of that index.
Design* designOf(Study& study, const FieldRef& field) {
  if (field.design < 0 || static_cast<std::size_t>(field.design) >= study.designs.size())
    return nullptr;
  return &study.designs[static_cast<std::size_t>(field.design)];
}

Feed* feedOf(Study& study, const FieldRef& field) {
  Design* design = designOf(study, field);
  if (design == nullptr || field.feed < 0 ||
      static_cast<std::size_t>(field.feed) >= design->feeds.size())
    return nullptr;
  return &design->feeds[static_cast<std::size_t>(field.feed)];
}

Pattern* patternOf(Study& study, const FieldRef& field) {
  Feed* feed = feedOf(study, field);
  if (feed == nullptr || field.pattern < 0 ||
      static_cast<std::size_t>(field.pattern) >= feed->patterns.size())
    return nullptr;
  return &feed->patterns[static_cast<std::size_t>(field.pattern)];
}

std::optional<Export>* exportOf(Design& design, Field field) {
  switch (field) {
    case Field::SubTableRange:
      return &design.subTable;
    case Field::SubSplineRange:
      return &design.subSpline;
    case Field::MainTableRange:
      return &design.mainTable;
    case Field::MainSplineRange:
      return &design.mainSpline;
    default:
      return nullptr;
  }
}

std::string rangeText(const Real& start, const Real& stop, const std::string& third) {
  return "[" + start.text + ", " + stop.text + ", " + third + "]";
}

}  // namespace

std::string_view keyOf(Field field) {
  switch (field) {
    case Field::SurfaceRms:
      return "surface_rms";
    case Field::BlockageDiameter:
      return "blockage_diameter";
    case Field::FocalLength:
      return "focal_length";
    case Field::Diameter:
      return "diameter";
    case Field::SubDiameter:
      return "subreflector_diameter";
    case Field::FeedAngle:
      return "feed_angle";
    case Field::FOverD:
      return "f_over_d";
    case Field::Machining:
      return "machining";
    case Field::SubTableRange:
    case Field::SubSplineRange:
    case Field::MainTableRange:
    case Field::MainSplineRange:
    case Field::PatternRange:
    case Field::SweepRange:
      return "range";
    case Field::Beamwidth:
      return "beamwidth";
    case Field::Level:
      return "level";
    case Field::Taper:
      return "taper";
    case Field::TaperAngle:
      return "taper_angle";
    case Field::Q:
      return "q";
    case Field::PhaseCentreOffset:
      return "phase_centre_offset";
    case Field::Frequency:
      return "frequency";
    case Field::SweepFixed:
      return "fixed";
  }
  return "";
}

Real typedFOverD(const Design& design) {
  if (design.fOverD || !design.feedAngle) return design.fOverD.value_or(Real{});
  const Real& angle = *design.feedAngle;
  // "-+120" is no number to the dialog; "-120" is the exact negative of "120".
  const std::string digits =
      !angle.text.empty() && angle.text[0] == '+' ? angle.text.substr(1) : angle.text;
  return {-angle.value, "-" + digits, angle.place};
}

std::size_t Axis::size() const {
  if (series) {
    const std::int32_t count = steppedCount(series->start.value, series->stop.value,
                                            series->step.value, kTableSlack);
    return count > 0 ? static_cast<std::size_t>(count) : 0;
  }
  if (!stepRanges.empty()) return stepRanges.size();
  if (!countRanges.empty()) return countRanges.size();
  return reals.size();
}

namespace {

Real seriesValue(const StepRange& series, std::size_t i) {
  const SteppedRange range{series.start.value, series.stop.value, series.step.value, 0};
  return realFromValue(range.at(static_cast<std::int32_t>(i)), series.place);
}

}  // namespace

std::string Axis::text(std::size_t i) const {
  if (series) return seriesValue(*series, i).text;
  if (!stepRanges.empty()) {
    const StepRange& r = stepRanges[i];
    return rangeText(r.start, r.stop, r.step.text);
  }
  if (!countRanges.empty()) {
    const CountRange& r = countRanges[i];
    return rangeText(r.start, r.stop, r.count.text);
  }
  return reals[i].text;
}

Real Axis::real(std::size_t i) const {
  return series ? seriesValue(*series, i) : reals[i];
}

void Axis::apply(std::size_t i, Study& study, const FieldRef& at) const {
  if (series) {
    assign(study, at, seriesValue(*series, i));
  } else if (!stepRanges.empty()) {
    assign(study, at, stepRanges[i]);
  } else if (!countRanges.empty()) {
    assign(study, at, countRanges[i]);
  } else {
    assign(study, at, reals[i]);
  }
}

Real realFromValue(float value, Place place) {
  // Shortest round trip: strtof, which the dialog's reading ends in, rounds
  // correctly and so gives this float back.
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text = error == std::errc() ? std::string(buffer, end) : std::string();
  return {value, std::move(text), place};
}

void assign(Study& study, const FieldRef& field, const Real& value) {
  Design* design = designOf(study, field);
  Feed* feed = feedOf(study, field);
  switch (field.field) {
    case Field::SurfaceRms:
      study.surfaceRms = value;
      return;
    case Field::BlockageDiameter:
      study.blockageDiameter = value;
      return;
    default:
      break;
  }
  if (design == nullptr) return;
  switch (field.field) {
    case Field::FocalLength:
      design->focalLength = value;
      return;
    case Field::Diameter:
      design->diameter = value;
      return;
    case Field::SubDiameter:
      design->subDiameter = value;
      return;
    case Field::FeedAngle:
      design->feedAngle = value;
      return;
    case Field::FOverD:
      design->fOverD = value;
      return;
    case Field::SweepFixed:
      if (design->sweep) design->sweep->fixed = value;
      return;
    default:
      break;
  }
  if (feed == nullptr) return;
  switch (field.field) {
    case Field::Beamwidth:
      feed->beamwidth = value;
      return;
    case Field::Level:
      feed->level = value;
      return;
    case Field::Taper:
      feed->taper = value;
      return;
    case Field::TaperAngle:
      feed->taperAngle = value;
      return;
    case Field::Q:
      feed->q = value;
      return;
    case Field::PhaseCentreOffset:
      feed->phaseCentreOffset = value;
      return;
    case Field::Frequency:
      if (Pattern* pattern = patternOf(study, field)) pattern->frequency = value;
      return;
    default:
      return;
  }
}

void assign(Study& study, const FieldRef& field, const StepRange& value) {
  Design* design = designOf(study, field);
  if (design == nullptr) return;
  switch (field.field) {
    case Field::Machining:
      design->machining = value;
      return;
    case Field::SweepRange:
      if (design->sweep) design->sweep->range = value;
      return;
    case Field::PatternRange:
      if (Pattern* pattern = patternOf(study, field)) pattern->range = value;
      return;
    default:
      return;
  }
}

void assign(Study& study, const FieldRef& field, const CountRange& value) {
  Design* design = designOf(study, field);
  if (design == nullptr) return;
  std::optional<Export>* exported = exportOf(*design, field.field);
  if (exported != nullptr && exported->has_value()) (*exported)->range = value;
}

std::string where(const Study& study, const Place& place) {
  if (place.argument > 0) {
    const auto index = static_cast<std::size_t>(place.argument - 1);
    const std::string text =
        index < study.overrides.size() ? study.overrides[index] : std::string();
    constexpr std::size_t kShown = 60;
    return "argument " + std::to_string(place.argument) + " (" + shownText(text, kShown) +
           ")";
  }
  return shownName(study.fileName) + ":" + std::to_string(place.line) + ":" +
         std::to_string(place.column);
}

}  // namespace gregorian
