#pragma once
// A study file read into values: the dialog's answers for any number of
// designs, with lists of values to try (a trade study) or free values for the
// optimiser. Every number keeps the text it was written as, so that the
// dialog, given that text, reads the very same float.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialog_method/pattern_kind.h"
#include "dialog_method/sweep.h"
#include "geometry/length_unit.h"
#include "geometry/range.h"

namespace gregorian {

// Where a value stands: at a line and column of the study file (argument 0),
// or in the override argument of that number (line and column 0).
struct Place {
  std::int32_t argument = 0;
  std::uint32_t line = 0;
  std::uint32_t column = 0;
  auto operator<=>(const Place&) const = default;
};

// A real as the dialog reads it: value is what text gives, and text is what
// an answer line holds.
struct Real {
  float value = 0.0f;
  std::string text;
  Place place;
};

// A whole number (the point count of an export).
struct Whole {
  std::int32_t value = 0;
  std::string text;
  Place place;
};

struct Text {
  std::string value;
  Place place;
};

// [start, stop, step]: the machining table, a pattern, a sweep.
struct StepRange {
  Real start;
  Real stop;
  Real step;
  Place place;
};

// [start, stop, count]: the diameters of a surface export.
struct CountRange {
  Real start;
  Real stop;
  Whole count;
  Place place;
};

struct Export {
  Text file;
  CountRange range;
  Place place;
};

struct Pattern {
  PatternKind kind = PatternKind::USpace;
  Real frequency;  // GHz; angular patterns only
  StepRange range;
  bool normalised = false;  // angular patterns only
  Place place;
};

enum class FeedLawKind { Beamwidth, Gaussian, CosQ, Measured };

// A feed as a study gives it (the dialog's typed feed is a FeedRequest, the
// law it becomes a FeedModel): the parameters of its law are present, those
// of other laws absent.
struct StudyFeed {
  FeedLawKind model = FeedLawKind::Beamwidth;
  std::optional<Real> beamwidth;  // degrees, full angle at the level
  std::optional<Real> level;      // dB below the peak
  std::optional<Real> taper;      // dB at taperAngle
  // Degrees off the axis (a half angle); none when taperAtEdge.
  std::optional<Real> taperAngle;
  // taper_angle = "edge": the taper holds at the subreflector's edge as the
  // phase centre sees it, whatever the design.
  bool taperAtEdge = false;
  std::optional<Real> q;
  std::optional<Text> file;  // a measured pattern
  std::optional<Real> phaseCentreOffset;
  std::vector<Pattern> patterns;  // in the file's order
  Place place;
};

struct Sweep {
  SweepChoice over = SweepChoice::Beamwidth;
  Real fixed;  // the level when the beamwidth varies, the beamwidth otherwise
  StepRange range;
  Place place;
};

// A design as a study gives it, each combination of its trade-study keys
// applied (combinations.h): the dialog's DesignInputs are typed from it, and
// the design computed from those is a GregorianDesign.
struct StudyDesign {
  Real focalLength;
  Real diameter;
  Real subDiameter;
  // Exactly one of the two.
  std::optional<Real> feedAngle;  // the full feed subtended angle, degrees, > 0
  std::optional<Real> fOverD;
  std::optional<StepRange> machining;
  std::optional<Export> subTable;
  std::optional<Export> subSpline;
  std::optional<Export> mainTable;
  std::optional<Export> mainSpline;
  std::vector<StudyFeed> feeds;
  std::optional<Sweep> sweep;
  Place place;
};

// The dialog's f/D answer of a design: the f/D, or minus the feed angle (its
// text with a minus sign, which the dialog reads as the exact negative).
Real typedFOverD(const StudyDesign& design);

// Every number a study may vary or leave free, named by what holds it.
enum class Field {
  SurfaceRms,
  BlockageDiameter,
  FocalLength,
  Diameter,
  SubDiameter,
  FeedAngle,
  FOverD,
  Machining,
  SubTableRange,
  SubSplineRange,
  MainTableRange,
  MainSplineRange,
  Beamwidth,
  Level,
  Taper,
  TaperAngle,
  Q,
  PhaseCentreOffset,
  Frequency,
  PatternRange,
  SweepFixed,
  SweepRange,
};

// The key that holds field in a study file ("focal_length").
std::string_view keyOf(Field field);

// One number of the study: the field and, 0-based, the design, feed and
// pattern that hold it (-1 where it has none).
struct FieldRef {
  Field field = Field::FocalLength;
  std::int32_t design = -1;
  std::int32_t feed = -1;
  std::int32_t pattern = -1;
  auto operator<=>(const FieldRef&) const = default;
};

struct Study;

// A trade-study key: the values to try in turn. Exactly one of the four
// forms holds values: listed numbers, a stepped series of numbers
// ({ from, to, step }, as many values as a table of that range has rows), or
// a list of ranges for a key whose single value is already a range.
struct Axis {
  FieldRef field;
  std::string path;  // as an override names it: "design.1.feed.2.level"
  Place place;
  std::vector<Real> reals;
  std::optional<StepRange> series;
  std::vector<StepRange> stepRanges;
  std::vector<CountRange> countRanges;

  std::size_t size() const;
  // Value i as the text a log shows.
  std::string text(std::size_t i) const;
  // Value i of a list of numbers or a series.
  Real real(std::size_t i) const;
  // Sets the number at in study (field, or the same number in a study of
  // one design) to value i.
  void apply(std::size_t i, Study& study, const FieldRef& at) const;
};

// A value the optimiser chooses between min and max.
struct FreeValue {
  FieldRef field;
  std::string path;
  Place place;
  Real min;
  Real max;
};

enum class Goal { ApertureEfficiency, Gain };

struct Objective {
  Goal goal = Goal::ApertureEfficiency;
  Place place;
};

struct Study {
  std::string fileName;                // as given: positions refer to it
  std::vector<std::string> overrides;  // KEY=VALUE, numbered from 1
  Text log;
  // Whether the study names its log; else log holds the default name, the
  // study file's with .log.
  bool logGiven = false;
  const LengthUnit* unit = nullptr;
  bool detail = false;
  std::optional<Real> surfaceRms;        // in the unit
  std::optional<Real> blockageDiameter;  // in the unit
  std::optional<Objective> optimise;
  std::vector<StudyDesign> designs;
  // Trade-study keys in the order they stand in the file (keys an override
  // added come last, in argument order); a field with an axis holds the
  // axis's first value.
  std::vector<Axis> axes;
  // A field left free holds its min.
  std::vector<FreeValue> freeValues;
};

// The value of a series or a computed value as text that the dialog reads
// back as the same float: the shortest such decimal.
Real realFromValue(float value, Place place = {});

// A real of the study in double precision, from its text: the budget's
// inputs are not rounded to single precision on their way in.
double accurateValue(const Real& real);

// Sets the number that field names (an optional one is created). Reals go to
// real fields, ranges to range fields; a mismatch is ignored.
void assign(Study& study, const FieldRef& field, const Real& value);
void assign(Study& study, const FieldRef& field, const StepRange& value);
void assign(Study& study, const FieldRef& field, const CountRange& value);

// "FILE:LINE:COLUMN" or "argument N (KEY=VALUE)" for a place of the study.
std::string where(const Study& study, const Place& place);

// What is wrong and where: one line for standard error.
struct StudyError {
  Place place;
  std::string where;
  std::string what;
  std::string line() const { return where + ": " + what; }
};

}  // namespace gregorian
