/*
 * Keeps one constant row per Field describing each number a study can vary: its key in the study
 * file, its shape, unit and rule, whether it shapes the design, whether it gets its own results
 * column, and a setter that writes it into a study. The setters reach their target through the
 * FieldRef's design, feed and pattern indices, and do nothing when an index is out of range or the
 * sweep or export is absent. studyValue finds a row by the Field's numeric value, which the
 * static_assert ties to the row's position. unitLabel turns a unit into the text a picture's axis
 * shows.
 */
#include "study/study_values.h"

#include <optional>

namespace gregorian {

namespace {

// Resolves the FieldRef's design index: a negative index or one past the end gives null rather
// than an out-of-range access, which lets every setter skip a missing target.
StudyDesign* designOf(Study& study, const FieldRef& field) {
  if (field.design < 0 || static_cast<std::size_t>(field.design) >= study.designs.size())
    return nullptr;
  return &study.designs[static_cast<std::size_t>(field.design)];
}

// Each lookup builds on the one above it, so a bad design index makes the feed null whatever the
// feed index is.
StudyFeed* feedOf(Study& study, const FieldRef& field) {
  StudyDesign* design = designOf(study, field);
  if (design == nullptr || field.feed < 0 ||
      static_cast<std::size_t>(field.feed) >= design->feeds.size())
    return nullptr;
  return &design->feeds[static_cast<std::size_t>(field.feed)];
}

// Null when any of the design, feed or pattern indices is out of range.
Pattern* patternOf(Study& study, const FieldRef& field) {
  StudyFeed* feed = feedOf(study, field);
  if (feed == nullptr || field.pattern < 0 ||
      static_cast<std::size_t>(field.pattern) >= feed->patterns.size())
    return nullptr;
  return &feed->patterns[static_cast<std::size_t>(field.pattern)];
}

// Setters of the values stored in a design, a feed, a sweep or an export;
// an optional value is created.
template <auto member>
void setStudy(Study& study, const FieldRef&, const Real& value) {
  // The FieldRef is unused here: these values belong to the study itself, not to a design or feed.
  study.*member = value;
}

template <auto member, typename T>
void setDesign(Study& study, const FieldRef& field, const T& value) {
  if (StudyDesign* design = designOf(study, field)) design->*member = value;
}

template <auto member>
void setFeed(Study& study, const FieldRef& field, const Real& value) {
  if (StudyFeed* feed = feedOf(study, field)) feed->*member = value;
}

template <auto member, typename T>
void setPattern(Study& study, const FieldRef& field, const T& value) {
  if (Pattern* pattern = patternOf(study, field)) pattern->*member = value;
}

template <auto member, typename T>
void setSweep(Study& study, const FieldRef& field, const T& value) {
  StudyDesign* design = designOf(study, field);
  // A design without a sweep is skipped rather than given one, so the sweep must already exist.
  if (design != nullptr && design->sweep) (*design->sweep).*member = value;
}

// An export's range, where the design has that export.
template <auto member>
void setExportRange(Study& study, const FieldRef& field, const CountRange& value) {
  StudyDesign* design = designOf(study, field);
  if (design != nullptr && (design->*member).has_value())
    (design->*member)->range = value;
}

using V = StudyValue;
using S = ValueShape;
using U = ValueUnit;
using R = ValueRule;

// Fills only the Real setter; the other two stay null, so each row's one non-null setter matches
// its shape. A Real gets its own results column unless column is passed as false.
constexpr V real(Field field, std::string_view key, U unit, R rule, bool shapes,
                 void (*set)(Study&, const FieldRef&, const Real&), bool column = true) {
  return {field, key, S::Real, unit, rule, shapes, column, set, nullptr, nullptr};
}

// Step ranges always take rule Any, never shape the design and never get a column of their own;
// their checks come from stepRangeRule when they are read.
constexpr V stepRange(Field field, std::string_view key, U unit,
                      void (*set)(Study&, const FieldRef&, const StepRange&)) {
  return {field, key, S::StepRange, unit, R::Any, false, false, nullptr, set, nullptr};
}

// All four export ranges share the key "range" and the study's length unit, so only the Field
// tells their rows apart.
constexpr V countRange(Field field,
                       void (*set)(Study&, const FieldRef&, const CountRange&)) {
  return {field, "range", S::CountRange, U::StudyLength, R::Any,
          false, false,   nullptr,       nullptr,        set};
}

// In the order of Field.
constexpr std::array<StudyValue, kFieldCount> kStudyValues = {{
    real(Field::SurfaceRms, "surface_rms", U::StudyLength, R::NotNegative, false,
         setStudy<&Study::surfaceRms>),
    real(Field::BlockageDiameter, "blockage_diameter", U::StudyLength, R::Positive, false,
         setStudy<&Study::blockageDiameter>),
    real(Field::FocalLength, "focal_length", U::StudyLength, R::Positive, true,
         setDesign<&StudyDesign::focalLength, Real>),
    real(Field::Diameter, "diameter", U::StudyLength, R::Any, true,
         setDesign<&StudyDesign::diameter, Real>),
    real(Field::SubDiameter, "subreflector_diameter", U::StudyLength, R::Positive, true,
         setDesign<&StudyDesign::subDiameter, Real>),
    real(Field::FeedAngle, "feed_angle", U::Degrees, R::Positive, true,
         setDesign<&StudyDesign::feedAngle, Real>),
    real(Field::FOverD, "f_over_d", U::None, R::Positive, true,
         setDesign<&StudyDesign::fOverD, Real>),
    stepRange(Field::Machining, "machining", U::StudyLength,
              setDesign<&StudyDesign::machining, StepRange>),
    countRange(Field::SubTableRange, setExportRange<&StudyDesign::subTable>),
    countRange(Field::SubSplineRange, setExportRange<&StudyDesign::subSpline>),
    countRange(Field::MainTableRange, setExportRange<&StudyDesign::mainTable>),
    countRange(Field::MainSplineRange, setExportRange<&StudyDesign::mainSpline>),
    real(Field::Beamwidth, "beamwidth", U::Degrees, R::Any, false,
         setFeed<&StudyFeed::beamwidth>),
    real(Field::Level, "level", U::Decibels, R::Any, false, setFeed<&StudyFeed::level>),
    real(Field::Taper, "taper", U::Decibels, R::Any, false, setFeed<&StudyFeed::taper>),
    real(Field::TaperAngle, "taper_angle", U::Degrees, R::Any, false,
         setFeed<&StudyFeed::taperAngle>),
    real(Field::Q, "q", U::None, R::Any, false, setFeed<&StudyFeed::q>),
    real(Field::PhaseCentreOffset, "phase_centre_offset", U::StudyLength, R::Any, true,
         setFeed<&StudyFeed::phaseCentreOffset>),
    real(Field::Frequency, "frequency", U::GigaHertz, R::Any, false,
         setPattern<&Pattern::frequency, Real>, false),
    stepRange(Field::PatternRange, "range", U::None,
              setPattern<&Pattern::range, StepRange>),
    // A beamwidth or a level, as the sweep's "over" says; its pictures have
    // always named it in the study's unit.
    real(Field::SweepFixed, "fixed", U::StudyLength, R::Any, false,
         setSweep<&Sweep::fixed, Real>, false),
    stepRange(Field::SweepRange, "range", U::None, setSweep<&Sweep::range, StepRange>),
}};

// Run at compile time: row i must carry Field i so that studyValue can index by the enum's value.
// A row that is missing or out of place fails the build.
constexpr bool inFieldOrder() {
  for (std::size_t i = 0; i < kStudyValues.size(); ++i) {
    if (static_cast<std::size_t>(kStudyValues[i].field) != i) return false;
  }
  return true;
}
static_assert(inFieldOrder(), "kStudyValues holds one row per Field, in its order");

}  // namespace

// No bounds check: field must be a listed Field, below kFieldCount.
const StudyValue& studyValue(Field field) {
  return kStudyValues[static_cast<std::size_t>(field)];
}

std::string_view unitLabel(const Study& study, ValueUnit unit) {
  switch (unit) {
    case ValueUnit::StudyLength:
      // A study with no unit set gives an empty label, as a value without unit does.
      return study.unit ? study.unit->label : std::string_view();
    case ValueUnit::Degrees:
      return "degrees";
    case ValueUnit::Decibels:
      return "dB";
    case ValueUnit::GigaHertz:
      return "GHz";
    case ValueUnit::None:
      return {};
  }
  // Reached only for a ValueUnit outside the listed cases.
  return {};
}

}  // namespace gregorian
