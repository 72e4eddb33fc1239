#pragma once
// The picture of a pattern table (U-space or angular) and its CSV, built
// while the rows stream past.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "pattern/uspace.h"
#include "plot/chart.h"
#include "plot/thinning.h"
#include "report/decibel_range.h"

namespace gregorian {

enum class PatternKind { USpace, Angular };

// What the caption says of an angular table.
struct PatternDirectivity {
  float directivityDb = 0.0f;  // as printed in the directivity block
  bool normalised = true;      // referred to the axis, or the directivity added
};

class PatternFigure {
 public:
  // rowCount rows will follow, the first at firstX and the last at lastX
  // (u, or degrees for an angular table). Writes the CSV header to csv, which
  // must outlive the figure.
  PatternFigure(PatternKind kind, std::int32_t rowCount, float firstX, float lastX,
                std::ostream& csv);

  // One row, the same float values that the table prints; also its CSV row.
  void addRow(float x, float dB);

  // Writes the SVG. An angular table passes its directivity, a U-space table
  // nothing.
  void finish(const std::optional<PatternDirectivity>& directivity, std::ostream& svg);

 private:
  void setRange(plot::Chart& chart) const;
  std::string countsLine() const;

  PatternKind kind_;
  std::int32_t expectedRows_;
  float firstX_;
  float lastX_;
  std::ostream* csv_;
  plot::ColumnThinner thinner_;
  DecibelSpan span_;
  std::int64_t rows_ = 0;
  std::int64_t floorRows_ = 0;
  std::int64_t nonFiniteRows_ = 0;
  std::string line_;  // reused so that rows do not allocate
};

}  // namespace gregorian
