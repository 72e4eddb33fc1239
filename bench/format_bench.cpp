// Cost of one U-space table row "F16.4 F16.3" as the record writer renders
// it into a reused line: the reference writer of the tests (snprintf per
// field, the layout parsed at every write), the string layout with integer
// formatting, and a RecordLayout parsed once. BM_RowSpeedup times the three
// in turn within one run and reports the ratios.

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <string>

#include "format/record.h"
#include "format/reference_format.h"

namespace {

using namespace gregorian;

constexpr int kRows = 2001;
constexpr const char* kRow = "F16.4 F16.3";

// u from 0 to 20 in steps of 0.01 and a level in dB like a pattern's: the
// magnitudes and digit counts the table prints.
struct Row {
  float u;
  float level;
};

const std::array<Row, kRows>& rows() {
  static const std::array<Row, kRows> table = [] {
    std::array<Row, kRows> t{};
    for (int i = 0; i < kRows; ++i) {
      const float u = 0.01f * static_cast<float>(i);
      const float x = 3.1415927f * u + 1e-6f;
      t[static_cast<std::size_t>(i)] = {u,
                                        20.0f * std::log10(std::fabs(std::sin(x) / x))};
    }
    return t;
  }();
  return table;
}

void referenceRow(std::string& line, const Row& r) {
  line.clear();
  reference::renderRecord(line, kRow, {r.u, r.level});
}

void stringLayoutRow(std::string& line, const Row& r) {
  line.clear();
  renderRecord(line, kRow, {r.u, r.level});
}

void recordLayoutRow(std::string& line, const RecordLayout& layout, const Row& r) {
  line.clear();
  renderRecord(line, layout, {r.u, r.level});
}

void BM_RowReference(benchmark::State& state) {
  std::string line;
  for (auto _ : state) {
    for (const Row& r : rows()) {
      referenceRow(line, r);
      benchmark::DoNotOptimize(line.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_RowReference);

void BM_RowStringLayout(benchmark::State& state) {
  std::string line;
  for (auto _ : state) {
    for (const Row& r : rows()) {
      stringLayoutRow(line, r);
      benchmark::DoNotOptimize(line.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_RowStringLayout);

void BM_RowRecordLayout(benchmark::State& state) {
  const RecordLayout layout(kRow);
  std::string line;
  for (auto _ : state) {
    for (const Row& r : rows()) {
      recordLayoutRow(line, layout, r);
      benchmark::DoNotOptimize(line.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_RowRecordLayout);

// The three paths one after the other on the same rows in every iteration,
// so that a busy machine slows them alike: nanoseconds per row of each, and
// the reference's time over each of the others.
void BM_RowSpeedup(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const RecordLayout layout(kRow);
  std::string line;
  double referenceNs = 0.0;
  double stringNs = 0.0;
  double layoutNs = 0.0;
  auto nanoseconds = [](Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::nano>(to - from).count();
  };
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    for (const Row& r : rows()) {
      referenceRow(line, r);
      benchmark::DoNotOptimize(line.data());
    }
    const Clock::time_point t1 = Clock::now();
    for (const Row& r : rows()) {
      stringLayoutRow(line, r);
      benchmark::DoNotOptimize(line.data());
    }
    const Clock::time_point t2 = Clock::now();
    for (const Row& r : rows()) {
      recordLayoutRow(line, layout, r);
      benchmark::DoNotOptimize(line.data());
    }
    const Clock::time_point t3 = Clock::now();
    referenceNs += nanoseconds(t0, t1);
    stringNs += nanoseconds(t1, t2);
    layoutNs += nanoseconds(t2, t3);
  }
  const double rowsTimed = static_cast<double>(state.iterations()) * kRows;
  state.counters["reference_ns"] = referenceNs / rowsTimed;
  state.counters["string_ns"] = stringNs / rowsTimed;
  state.counters["layout_ns"] = layoutNs / rowsTimed;
  state.counters["x_string"] = referenceNs / stringNs;
  state.counters["x_layout"] = referenceNs / layoutNs;
}
BENCHMARK(BM_RowSpeedup)->Unit(benchmark::kMillisecond);

}  // namespace
