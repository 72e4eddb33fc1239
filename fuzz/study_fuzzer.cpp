// Fuzzes study files: the data is a study file's text, then, after a line
// "%%", KEY=VALUE overrides one per line (at most kMaxOverrides). Each is
// read and checked as `gregorian study` does before writing anything; a
// study that reads is taken through what its run builds from it: its kind,
// its answer lines, combinations at its start, middle and end, and their
// rows of results.
//
// Besides crashes and sanitizer reports, the checks are those a user
// relies on: a refusal is one line that says where; a study that reads has
// no more combinations than the limit; answer lines hold no line break;
// each results row has the header's cells and its JSON parses. Rows are
// computed only for studies of a few feeds and frequencies, so that one
// input stays within the run's time limit.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "study/answer_lines.h"
#include "study/combinations.h"
#include "study/study_reader.h"
#include "study/study_rules.h"
#include "study_runs/optimum_search.h"
#include "study_runs/results_table.h"
#include "study_runs/row_evaluation.h"
#include "study_runs/study_outputs.h"

namespace {

using namespace gregorian;

constexpr std::size_t kMaxOverrides = 8;
constexpr std::string_view kOverridesMark = "\n%%\n";
// Budgets of feeds times frequencies computed for one input at most.
constexpr std::size_t kMaxBudgets = 6;

[[noreturn]] void fail(const char* what, std::string_view detail) {
  std::fprintf(stderr, "study_fuzzer: %s: %.*s\n", what,
               static_cast<int>(detail.size() > 300 ? 300 : detail.size()),
               detail.data());
  std::abort();
}

bool hasControl(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return true;
  }
  return false;
}

void checkErrors(const std::vector<StudyError>& errors) {
  for (const StudyError& error : errors) {
    const std::string line = error.line();
    if (hasControl(line)) fail("a refusal is not one clean line", line);
    const bool inFile = line.rfind("s.toml:", 0) == 0;
    const bool inArgument = line.rfind("argument ", 0) == 0;
    if (!inFile && !inArgument) fail("a refusal that says not where", line);
    if (error.what.empty()) fail("a refusal that says not what", line);
  }
}

std::size_t budgetsOf(const Study& study) {
  std::size_t budgets = 0;
  for (const StudyDesign& design : study.designs) {
    for (const StudyFeed& feed : design.feeds) budgets += 1 + feed.patterns.size();
  }
  return budgets;
}

std::size_t cellsOf(const std::string& line) {
  std::size_t cells = 1;
  bool quoted = false;
  for (const char c : line) {
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) ++cells;
  }
  return cells;
}

void checkRows(const Study& study, std::uint64_t index, const ResultsTable& table,
               std::size_t headerCells) {
  const MeasuredPatterns none;
  std::string csv;
  std::string json;
  const std::size_t rows =
      table.appendRows(computeCombination(study, index, none), csv, json);
  std::size_t start = 0;
  std::size_t lines = 0;
  while (start < csv.size()) {
    const std::size_t end = csv.find('\n', start);
    if (cellsOf(csv.substr(start, end - start)) != headerCells)
      fail("a row without the header's cells", csv.substr(start, end - start));
    start = end + 1;
    ++lines;
  }
  if (lines != rows) fail("rows counted wrong", csv);
  start = 0;
  while (start < json.size()) {
    const std::size_t end = json.find('\n', start);
    if (!nlohmann::json::accept(json.substr(start, end - start)))
      fail("a JSON row that does not parse", json.substr(start, end - start));
    start = end + 1;
  }
}

void checkStudyRun(const Study& study) {
  const std::uint64_t count = combinationCount(study);
  if (count > kMaxCombinations) fail("more combinations than the limit", study.fileName);
  checkErrors(checkObjective(study));
  const StudyKind kind = studyKind(study);
  const AnswerLines all = answerLines(study);
  if ((kind == StudyKind::Dialog) != (all.refusal.empty() && !study.optimise))
    fail("the kind and the answer lines disagree", all.refusal);
  for (const std::string& line : all.lines) {
    if (line.find_first_of("\r\n") != std::string::npos)
      fail("a line break in an answer", line);
  }
  if (count == 0) return;
  const ResultsTable table(study);
  const std::string header = table.csvHeader();
  const std::size_t headerCells = cellsOf(header.substr(0, header.size() - 1));
  const bool rows = budgetsOf(study) <= kMaxBudgets;
  for (const std::uint64_t index : {std::uint64_t{0}, count / 2, count - 1}) {
    const Combination combination = locateCombination(study, index);
    const Study one = combinationStudy(study, combination);
    if (!one.axes.empty()) fail("a combination with lists left", study.fileName);
    const AnswerLines lines = answerLines(one);
    for (const std::string& line : lines.lines) {
      if (line.find_first_of("\r\n") != std::string::npos)
        fail("a line break in an answer", line);
    }
    if (rows) checkRows(study, index, table, headerCells);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t mark = input.find(kOverridesMark);
  const std::string_view text = input.substr(0, mark);
  std::vector<std::string> overrides;
  if (mark != std::string_view::npos) {
    std::string_view rest = input.substr(mark + kOverridesMark.size());
    while (!rest.empty() && overrides.size() < kMaxOverrides) {
      const std::size_t end = rest.find('\n');
      overrides.emplace_back(rest.substr(0, end));
      rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
  }
  const StudyReading reading = readStudy(text, "s.toml", overrides);
  if (reading.study.has_value() == !reading.errors.empty())
    fail("a study and errors, or neither", text);
  checkErrors(reading.errors);
  if (reading.study) checkStudyRun(*reading.study);
  return 0;
}
