/*
 * Streams points into pixel columns. For the current column, add keeps four arrivals tagged with
 * arrival numbers. When a new column starts, flushColumn appends them to the current run in
 * arrival order. A gap seen before that column change closes the run. finish flushes the last
 * column and run, then resets the state so the thinner can be reused.
 */
#include "plot/thinning.h"

#include <algorithm>
#include <cmath>

namespace gregorian::plot {

ColumnThinner::ColumnThinner(double xFirst, double xLast, int columns)
    : xFirst_(xFirst), width_(xLast - xFirst), columns_(std::max(columns, 1)) {}

int ColumnThinner::columnOf(double x) const {
  const double fraction = (x - xFirst_) / width_;
  // A range of zero width (one row) or one that is not finite is one column.
  if (!std::isfinite(fraction)) return 0;
  // With 100 columns over [0, 10], x = 2.5 gives floor(25), column 25; x = 10 gives 100, clamped
  // to 99.
  const double column = std::floor(fraction * static_cast<double>(columns_));
  return static_cast<int>(std::clamp(column, 0.0, static_cast<double>(columns_ - 1)));
}

void ColumnThinner::flushColumn() {
  if (column_ < 0) return;
  std::array<Kept, 4> order = kept_;
  std::sort(order.begin(), order.end(),
            [](const Kept& a, const Kept& b) { return a.order < b.order; });
  std::int64_t previous = -1;
  for (const Kept& k : order) {
    // One arrival may fill several slots, for example first and lowest; equal order numbers next
    // to each other after sorting are written once.
    if (k.order != previous) run_.push_back(k.p);
    previous = k.order;
  }
}

void ColumnThinner::add(Point p) {
  if (!std::isfinite(p.x) || std::isnan(p.y)) {
    gap_ = true;
    return;
  }
  const int column = columnOf(p.x);
  const Kept k{p, arrivals_++};
  if (column == column_) {
    // A gap whose neighbours share a column is forgotten, so the run goes on.
    gap_ = false;
    if (p.y < kept_[1].p.y) kept_[1] = k;
    if (p.y > kept_[2].p.y) kept_[2] = k;
    kept_[3] = k;
    return;
  }
  flushColumn();
  if (gap_ && !run_.empty()) {
    runs_.push_back(std::move(run_));
    run_.clear();
  }
  gap_ = false;
  column_ = column;
  kept_ = {k, k, k, k};
}

std::vector<Polyline> ColumnThinner::finish() {
  flushColumn();
  if (!run_.empty()) runs_.push_back(std::move(run_));
  run_.clear();
  column_ = -1;
  gap_ = false;
  std::vector<Polyline> runs = std::move(runs_);
  runs_.clear();
  return runs;
}

}  // namespace gregorian::plot
