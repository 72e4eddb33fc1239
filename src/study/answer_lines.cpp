/*
 * Turns a study, or one design of it, into the lines a user would type at the dialog. linesOf
 * first asks refusalOf whether the range can be typed at all. It then writes the log name, each
 * design's outer-loop and inner-loop answers, and two closing zeros. AnswerWriter appends to the
 * result's lines through a reference, so it must not outlive that AnswerLines. It keeps the unit
 * code as text for each spline export and angular pattern. Every optional section is one y/n
 * answer, followed on yes by that section's lines.
 */
#include "study/answer_lines.h"

#include <cstring>

namespace gregorian {

namespace {

constexpr const char* kYes = "y";
constexpr const char* kNo = "n";
// The value that ends the dialog's inner loop (subreflector diameter) and
// then its outer loop (focal length).
constexpr const char* kEndOfLoop = "0";

// Joins two values' typed text and a third text with commas, as the dialog reads a range on one
// line, e.g. start 1, stop 5, step 0.5 gives "1,5,0.5".
std::string listed(const Real& a, const Real& b, const std::string& c) {
  return a.text + "," + b.text + "," + c;
}

std::string rangeLine(const StepRange& range) {
  return listed(range.start, range.stop, range.step.text);
}

std::string rangeLine(const CountRange& range) {
  return listed(range.start, range.stop, range.count.text);
}

// Checks the feeds of design d in order and returns the first reason one cannot be typed, numbered
// from 1 as a user counts ("design 2, feed 1: ..."). The result is empty when every feed passes.
// The beamwidth-and-level check matters because AnswerWriter::feed dereferences both.
std::string feedRefusal(const Study& study, std::size_t d) {
  const StudyDesign& design = study.designs[d];
  for (std::size_t f = 0; f < design.feeds.size(); ++f) {
    const StudyFeed& feed = design.feeds[f];
    const std::string which =
        "design " + std::to_string(d + 1) + ", feed " + std::to_string(f + 1);
    if (feed.model != FeedLawKind::Beamwidth) {
      return which + ": the dialog knows only the beamwidth model";
    }
    if (feed.phaseCentreOffset) return which + ": the dialog has no phase centre offset";
    if (!feed.beamwidth || !feed.level) return which + ": no beamwidth and level";
  }
  return {};
}

// Study-wide refusals come before any design's, in this order. The unit check guards
// AnswerWriter's constructor, which reads study.unit->code.
std::string refusalOf(const Study& study, std::size_t first, std::size_t last) {
  if (!study.axes.empty()) return "a trade study: each combination has its own answers";
  if (!study.freeValues.empty()) return "free values: the optimiser chooses them";
  if (study.unit == nullptr) return "no unit";
  for (std::size_t d = first; d < last; ++d) {
    std::string refusal = feedRefusal(study, d);
    if (!refusal.empty()) return refusal;
  }
  return {};
}

class AnswerWriter {
 public:
  AnswerWriter(const Study& study, std::vector<std::string>& lines)
      : unitCode_(std::to_string(study.unit->code)), lines_(lines) {}

  // The answers after the f/D: every optional section in the dialog's order.
  void sections(const StudyDesign& design) {
    answer(design.machining.has_value());
    if (design.machining) line(rangeLine(*design.machining));
    exported(design.subTable, false);
    exported(design.subSpline, true);
    exported(design.mainTable, false);
    exported(design.mainSpline, true);
    // Each feed answers yes and then its own lines; the single no after the loop ends the list of
    // feeds.
    for (const StudyFeed& feed : design.feeds) this->feed(feed);
    answer(false);
    sweep(design.sweep);
  }

  void line(std::string text) { lines_.push_back(std::move(text)); }

 private:
  void answer(bool yes) { line(yes ? kYes : kNo); }

  // Only spline exports get the unit line, placed between the file name and the range.
  void exported(const std::optional<Export>& file, bool spline) {
    answer(file.has_value());
    if (!file) return;
    line(file->file.value);
    if (spline) line(unitCode_);
    line(rangeLine(file->range));
  }

  // All U-space patterns are written before any angular one, each kind in the feed's own order,
  // and each of the two loops is closed by a no. Angular patterns also give the frequency, the
  // unit and the normalised answer.
  void feed(const StudyFeed& feed) {
    answer(true);
    line(feed.beamwidth->text + " " + feed.level->text);
    for (const Pattern& pattern : feed.patterns) {
      if (pattern.kind != PatternKind::USpace) continue;
      answer(true);
      line(rangeLine(pattern.range));
    }
    answer(false);
    for (const Pattern& pattern : feed.patterns) {
      if (pattern.kind != PatternKind::Angular) continue;
      answer(true);
      line(pattern.frequency.text);
      line(unitCode_);
      line(rangeLine(pattern.range));
      answer(pattern.normalised);
    }
    answer(false);
  }

  void sweep(const std::optional<Sweep>& sweep) {
    answer(sweep.has_value());
    if (!sweep) return;
    // The sweep's variable is typed as the integer value of its enumerator.
    line(std::to_string(static_cast<std::int32_t>(sweep->over)));
    line(sweep->fixed.text);
    line(rangeLine(sweep->range));
  }

  std::string unitCode_;
  std::vector<std::string>& lines_;
};

bool sameOuterLoop(const StudyDesign& a, const StudyDesign& b) {
  // The dialog holds F and D as floats: equal bits are the same answer.
  return std::memcmp(&a.focalLength.value, &b.focalLength.value, sizeof(float)) == 0 &&
         std::memcmp(&a.diameter.value, &b.diameter.value, sizeof(float)) == 0;
}

AnswerLines linesOf(const Study& study, std::size_t first, std::size_t last) {
  AnswerLines result;
  result.refusal = refusalOf(study, first, last);
  if (!result.refusal.empty()) return result;
  AnswerWriter writer(study, result.lines);
  writer.line(study.log.value);
  for (std::size_t d = first; d < last; ++d) {
    const StudyDesign& design = study.designs[d];
    // A new outer-loop entry opens on the first design and whenever F or D differs from the
    // previous design; for any design but the first, a 0 first ends the previous entry's
    // subreflector loop. Example: F,D of (10,2), (10,2), (12,2) gives 10, 2, sub, ..., sub, ...,
    // 0, 12, 2, sub, ...
    if (d == first || !sameOuterLoop(study.designs[d - 1], design)) {
      if (d != first) writer.line(kEndOfLoop);
      writer.line(design.focalLength.text);
      writer.line(design.diameter.text);
    }
    writer.line(design.subDiameter.text);
    writer.line(typedFOverD(design).text);
    writer.sections(design);
  }
  // These two zeros end the last inner loop and then the outer loop.
  writer.line(kEndOfLoop);
  writer.line(kEndOfLoop);
  return result;
}

}  // namespace

AnswerLines answerLines(const Study& study) {
  return linesOf(study, 0, study.designs.size());
}

AnswerLines answerLines(const Study& study, std::size_t design) {
  // An index past the last design yields no lines and a refusal rather than reading out of bounds.
  if (design >= study.designs.size()) return {{}, "no such design"};
  return linesOf(study, design, design + 1);
}

}  // namespace gregorian
