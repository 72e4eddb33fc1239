// The results file of --json: one JSON object a line, each printed number as
// the shortest text that reads back to the very float the log prints, tables
// whole, and an end record that tells a complete file from a cut one.

#include <gtest/gtest.h>

#include <charconv>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "format/record.h"
#include "support/reference_pass.h"
#include "support/session_runner.h"
#include "version.h"

namespace gregorian {
namespace json_report_test {

std::vector<nlohmann::json> records(const std::string& text) {
  std::vector<nlohmann::json> parsed;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    EXPECT_NO_THROW(parsed.push_back(nlohmann::json::parse(line))) << line;
  }
  return parsed;
}

SessionRun runWithJson(const std::vector<std::string>& lines, const ScratchFolder& folder,
                       std::size_t limit = kAll) {
  SessionSetup setup;
  setup.limit = limit;
  setup.options.outputs.jsonFile = "results.jsonl";
  return runSession(lines, folder, setup);
}

// The significant digits of a number's text: no sign, point, exponent or
// leading and trailing zeros.
std::string significantDigits(std::string_view text) {
  const std::size_t e = text.find_first_of("eE");
  std::string digits;
  for (const char c : text.substr(0, e)) {
    if (c >= '0' && c <= '9') digits += c;
  }
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return "0";
  digits.erase(0, first);
  digits.erase(digits.find_last_not_of('0') + 1);
  return digits;
}

// Every number of the file is the shortest text of a float: read as a float,
// its significant digits are those of the shortest text that reads back.
void expectShortestFloats(const std::string& text) {
  std::size_t checked = 0;
  constexpr std::string_view kNumberCharacters = "-+.0123456789eE";
  for (std::size_t i = 1; i < text.size(); ++i) {
    const char before = text[i - 1];
    if (!(before == ':' || before == '[' || before == ',')) continue;
    if (!(text[i] == '-' || (text[i] >= '0' && text[i] <= '9'))) continue;
    std::size_t end = i;
    while (end < text.size() &&
           kNumberCharacters.find(text[end]) != std::string_view::npos) {
      ++end;
    }
    const std::string token = text.substr(i, end - i);
    float value = 0.0f;
    const auto read = std::from_chars(token.data(), token.data() + token.size(), value);
    ASSERT_TRUE(read.ec == std::errc{} && read.ptr == token.data() + token.size())
        << token;
    char shortest[32];
    const auto written = std::to_chars(shortest, shortest + sizeof shortest, value);
    EXPECT_EQ(significantDigits(token), significantDigits({shortest, written.ptr}))
        << token;
    ++checked;
    i = end;
  }
  EXPECT_GT(checked, 100u);
}

TEST(JsonReportTest, EveryResultOfASessionInOrder) {
  ScratchFolder folder;
  const SessionRun run = runWithJson(kPass, folder);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string text = readFile(folder.path() / "results.jsonl");
  const std::vector<nlohmann::json> all = records(text);
  std::vector<std::string> types;
  for (const nlohmann::json& r : all) types.push_back(r.at("type"));
  const std::vector<std::string> expected = {
      "start", "design", "machining",   "export",  "export", "export", "aperture",
      "feed",  "uspace", "directivity", "angular", "sweep",  "end"};
  EXPECT_EQ(types, expected);
  EXPECT_EQ(all.front().at("schema"), 1);
  // The version --version prints.
  EXPECT_EQ("gregorian " + all.front().at("version").get<std::string>(), kVersionText);
  EXPECT_EQ(all.back().at("status"), 0);
  expectShortestFloats(text);
}

// The rows are the log's rows: each value laid out as the log lays it out
// gives the log's line.
TEST(JsonReportTest, TableRowsAreTheLogsNumbers) {
  ScratchFolder folder;
  const SessionRun run = runWithJson(kPass, folder);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<nlohmann::json> all =
      records(readFile(folder.path() / "results.jsonl"));
  struct Table {
    const char* type;
    const char* layout;
  };
  for (const Table& t :
       {Table{"uspace", "F16.4 F16.3"}, Table{"angular", "F12.4 F13.2"},
        Table{"sweep", "F8.2 F11.3 F12.3 F10.3"}, Table{"machining", "F10.3 F9.3"}}) {
    SCOPED_TRACE(t.type);
    std::size_t rows = 0;
    for (const nlohmann::json& r : all) {
      if (r.at("type") != t.type) continue;
      EXPECT_EQ(r.at("complete"), true);
      for (const nlohmann::json& row : r.at("rows")) {
        std::string line;
        if (row.size() == 2) {
          renderRecord(line, t.layout, {row[0].get<float>(), row[1].get<float>()});
        } else {
          renderRecord(line, t.layout,
                       {row[0].get<float>(), row[1].get<float>(), row[2].get<float>(),
                        row[3].get<float>()});
        }
        EXPECT_NE(run.log.find(line), std::string::npos) << line;
        ++rows;
      }
    }
    EXPECT_GT(rows, 0u);
  }
}

// A run that fails keeps its results, ends with status 2, and a table it
// cut says so.
TEST(JsonReportTest, AFailureLeavesAFileThatSaysSo) {
  ScratchFolder folder;
  const SessionRun run = runWithJson(kPass, folder, kFd + 1);
  ASSERT_EQ(run.status, 2);
  const std::vector<nlohmann::json> all =
      records(readFile(folder.path() / "results.jsonl"));
  ASSERT_GE(all.size(), 3u);
  EXPECT_EQ(all[1].at("type"), "design");
  EXPECT_EQ(all.back().at("type"), "end");
  EXPECT_EQ(all.back().at("status"), 2);
}

TEST(JsonReportTest, AFileThatCannotBeCreatedIsTheFatalError) {
  ScratchFolder folder;
  SessionSetup setup;
  setup.options.outputs.jsonFile = "missing/results.jsonl";
  const SessionRun run = runSession(kPass, folder, setup);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("cannot create the results file ("), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("missing/results.jsonl): No such file or directory"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.console, "");
}

}  // namespace json_report_test
}  // namespace gregorian
