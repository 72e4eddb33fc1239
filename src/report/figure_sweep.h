#pragma once
// The picture of an illumination-loss sweep (spillover, taper and total loss
// against the varied beamwidth or level) and its CSV, built while the rows
// stream past.

#include <cstdint>
#include <ostream>
#include <string>

#include "dialog_method/sweep.h"
#include "plot/thinning.h"
#include "report/figure_text.h"

namespace gregorian {

class SweepFigure {
 public:
  // choice says what varies; fixedValue is the other quantity (the level in
  // dB when the beamwidth varies, the beamwidth in degrees when the level
  // does). rowCount rows will follow, the first at firstX and the last at
  // lastX. Writes the CSV header to csv, which must outlive the figure.
  SweepFigure(SweepChoice choice, float fixedValue, std::int32_t rowCount, float firstX,
              float lastX, std::ostream& csv);

  // One row as the table prints it; also its CSV row.
  void addRow(const SweepRow& row);

  // Writes the SVG, the best row (the least total loss) marked.
  void finish(const FigureText& text, std::ostream& svg);

  std::int64_t rows() const { return rows_; }

 private:
  SweepChoice choice_;
  float fixedValue_;
  std::int32_t expectedRows_;
  float firstX_;
  float lastX_;
  std::ostream* csv_;
  plot::ColumnThinner spillover_;
  plot::ColumnThinner taper_;
  plot::ColumnThinner total_;
  bool anyFinite_ = false;
  bool anyBest_ = false;
  SweepRow best_;
  float lowest_ = 0.0f;
  float highest_ = 0.0f;
  std::int64_t rows_ = 0;
  std::string line_;
};

}  // namespace gregorian
