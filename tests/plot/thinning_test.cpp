#include "plot/thinning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace gregorian::plot {
namespace thinning_test {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

std::size_t pointCount(const std::vector<Polyline>& runs) {
  std::size_t n = 0;
  for (const Polyline& r : runs) n += r.size();
  return n;
}

// A million rows of a wavy curve with a one-row spike and a one-row null:
// per column, the kept points hold exactly the true lowest and highest value
// (found here by brute force over the input), at most four points remain
// per column, and the points keep their order.
TEST(ColumnThinnerTest, KeepsEveryColumnsExtremesOfAMillionRows) {
  constexpr int kRows = 1000000;
  constexpr int kColumns = 640;
  const auto value = [](int i) {
    if (i == 500777) return 10.0;
    if (i == 700333) return -90.0;
    return -30.0 + 10.0 * std::sin(i * 1e-4);
  };
  const auto xOf = [](int i) { return i * 1e-4; };
  ColumnThinner thinner(xOf(0), xOf(kRows - 1), kColumns);
  std::map<int, std::pair<double, double>> truth;  // column -> lowest, highest
  const double width = xOf(kRows - 1) - xOf(0);
  for (int i = 0; i < kRows; ++i) {
    thinner.add({xOf(i), value(i)});
    const int column =
        std::min(kColumns - 1, static_cast<int>(std::floor(xOf(i) / width * kColumns)));
    auto [it, fresh] = truth.try_emplace(column, value(i), value(i));
    it->second.first = std::min(it->second.first, value(i));
    it->second.second = std::max(it->second.second, value(i));
  }
  const std::vector<Polyline> runs = thinner.finish();
  ASSERT_EQ(runs.size(), 1u);
  const Polyline& run = runs.front();
  EXPECT_LE(run.size(), 4u * kColumns);
  EXPECT_EQ(run.front().x, xOf(0));
  EXPECT_EQ(run.back().x, xOf(kRows - 1));
  std::map<int, std::pair<double, double>> kept;
  for (std::size_t k = 0; k < run.size(); ++k) {
    if (k > 0) {
      ASSERT_LT(run[k - 1].x, run[k].x);
    }
    const int column =
        std::min(kColumns - 1, static_cast<int>(std::floor(run[k].x / width * kColumns)));
    auto [it, fresh] = kept.try_emplace(column, run[k].y, run[k].y);
    it->second.first = std::min(it->second.first, run[k].y);
    it->second.second = std::max(it->second.second, run[k].y);
  }
  EXPECT_EQ(kept, truth);
  EXPECT_TRUE(std::any_of(run.begin(), run.end(), [](Point p) { return p.y == 10.0; }));
  EXPECT_TRUE(std::any_of(run.begin(), run.end(), [](Point p) { return p.y == -90.0; }));
}

// Points that arrive with x falling (a negative step) thin the same way.
TEST(ColumnThinnerTest, ThinsATableRunningDownwards) {
  ColumnThinner thinner(10.0, 0.0, 10);
  for (int i = 0; i <= 1000; ++i) thinner.add({10.0 - i * 0.01, i == 333 ? 5.0 : 0.0});
  const std::vector<Polyline> runs = thinner.finish();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_LE(runs[0].size(), 40u);
  EXPECT_EQ(runs[0].front().x, 10.0);
  EXPECT_NEAR(runs[0].back().x, 0.0, 1e-12);
  EXPECT_TRUE(
      std::any_of(runs[0].begin(), runs[0].end(), [](Point p) { return p.y == 5.0; }));
}

struct GapCase {
  const char* label;
  std::vector<Point> input;
  std::vector<std::size_t> runSizes;
};

// Ten columns over x from 0 to 10.
TEST(ColumnThinnerTest, BreaksTheCurveAtGapsWiderThanAColumn) {
  const GapCase kCases[] = {
      {"no gap", {{0.5, 1}, {1.5, 2}, {2.5, 3}}, {3}},
      {"NaN between columns", {{0.5, 1}, {1.5, kNaN}, {2.5, 3}, {3.5, 4}}, {1, 2}},
      {"NaN inside a column", {{1.1, 1}, {1.2, kNaN}, {1.3, 3}, {2.5, 4}}, {3}},
      {"x not finite", {{0.5, 1}, {kInf, 2}, {2.5, 3}}, {1, 1}},
      {"infinite values are points", {{0.5, 1}, {1.5, -kInf}, {2.5, kInf}}, {3}},
      {"only NaN", {{0.5, kNaN}, {1.5, kNaN}}, {}},
      {"nothing", {}, {}},
  };
  for (const GapCase& c : kCases) {
    SCOPED_TRACE(c.label);
    ColumnThinner thinner(0.0, 10.0, 10);
    for (const Point& p : c.input) thinner.add(p);
    std::vector<std::size_t> sizes;
    for (const Polyline& r : thinner.finish()) sizes.push_back(r.size());
    EXPECT_EQ(sizes, c.runSizes);
  }
}

// One row, or every row at one x: a range of zero width is a single column,
// which keeps at most four points and the extremes among them.
TEST(ColumnThinnerTest, ARangeOfZeroWidthIsOneColumn) {
  ColumnThinner single(1.5, 1.5, 640);
  single.add({1.5, -17.5});
  std::vector<Polyline> runs = single.finish();
  ASSERT_EQ(runs.size(), 1u);
  ASSERT_EQ(runs[0].size(), 1u);
  EXPECT_EQ(runs[0][0].y, -17.5);

  ColumnThinner same(2.0, 2.0, 640);
  for (int i = 0; i < 1000; ++i)
    same.add({2.0, i == 400 ? -50.0 : (i == 600 ? 9.0 : 0.5)});
  runs = same.finish();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_LE(runs[0].size(), 4u);
  EXPECT_EQ(pointCount(runs), runs[0].size());
  const auto [lo, hi] = std::minmax_element(runs[0].begin(), runs[0].end(),
                                            [](Point a, Point b) { return a.y < b.y; });
  EXPECT_EQ(lo->y, -50.0);
  EXPECT_EQ(hi->y, 9.0);
}

}  // namespace thinning_test
}  // namespace gregorian::plot
