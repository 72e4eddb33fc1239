#pragma once
// The picture of a pattern table (U-space or angular) and its CSV, built
// while the rows stream past: the curve thinned to the picture's columns,
// and the main beam read from the rows, so that nothing grows with the
// table's length.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "dialog_method/pattern_kind.h"
#include "plot/chart.h"
#include "plot/thinning.h"
#include "report/decibel_range.h"
#include "report/figure_beam_reading.h"
#include "report/figure_sampling.h"
#include "report/figure_text.h"

namespace gregorian {

// What a pattern picture says of its values besides the rows.
struct PatternText {
  // What the values are referred to, with their unit: the y axis's label.
  std::string yLabel;
  std::string valueUnit = "dB";  // "dBi" for an absolute angular table
  // Caption lines saying what the values are referred to.
  std::vector<std::string> reference;
  FigureText figure;
  // Where the rows stop describing the antenna; x NaN when nowhere.
  SamplingLimit sampling;
  // With the accurate budget: the accurate pattern over the table's range.
  std::optional<AccurateOverlay> accurate;
  // Why the rows are not drawn as a result (an impossible design, a feed or
  // frequency that describes nothing physical); empty when they are.
  std::string notDrawn;
  // D/lambda of an angular table, which turns its step into u; 0 for a
  // U-space table.
  double electricalSize = 0.0;
};

// Rows further apart than this in u (a lobe is about 1 wide) cannot show
// the lobes between them: lines joining them would draw lobes that are not
// there, so they are drawn as points.
inline constexpr double kJoinedRowsStepU = 0.5;

// A table that runs towards the axis is read in reverse when it has no
// more rows than this (1.6 MB kept); a longer one says it is not read.
inline constexpr std::int32_t kReversedRows = 200000;

// Angles beyond this from the axis lie in the rear hemisphere, where the
// aperture integral (it has no obliquity factor) mirrors the forward
// pattern: they are not drawn.
inline constexpr float kForwardLimitDeg = 90.0f;

class PatternFigure {
 public:
  // rowCount rows will follow, the first at firstX and the last at lastX
  // (u, or degrees for an angular table). Writes the CSV header to csv, which
  // must outlive the figure.
  PatternFigure(PatternKind kind, std::int32_t rowCount, float firstX, float lastX,
                std::ostream& csv);

  // One row, the same float values that the table prints; also its CSV row.
  // Returns the beam figures this row read (BeamReading::takeMarks), 0 for
  // none or for a table read at its end.
  unsigned addRow(float x, float dB);

  void finish(const PatternText& text, std::ostream& svg);

 private:
  bool drawn(float x) const;
  void setRange(plot::Chart& chart) const;
  std::string countsLine() const;
  void markBeam(plot::Chart& chart, const TableBeam& beam, const PatternText& text) const;
  void shadeSampling(plot::Chart& chart, const SamplingLimit& limit) const;
  void drawAccurate(plot::Chart& chart, const AccurateOverlay& accurate) const;
  double rowStepU(const PatternText& text) const;
  TableBeam readBeam();
  std::string beamLine(const TableBeam& beam, const PatternText& text) const;
  std::string xText(double x) const;

  PatternKind kind_;
  std::int32_t expectedRows_;
  float firstX_;
  float lastX_;
  int xDecimals_;
  std::ostream* csv_;
  plot::ColumnThinner thinner_;
  DecibelSpan span_;
  BeamReading beam_;
  // The rows of a table that runs towards the axis, kept (up to
  // kReversedRows) to be read outwards from it at the end.
  bool towardsAxis_ = false;
  std::vector<std::pair<float, float>> inward_;
  std::int64_t rows_ = 0;
  std::int64_t floorRows_ = 0;
  std::int64_t nonFiniteRows_ = 0;
  std::int64_t rearRows_ = 0;
  std::string line_;  // reused so that rows do not allocate
};

}  // namespace gregorian
