#include "report/session_page.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace gregorian {
namespace session_page_test {

constexpr const char* kSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\"><title>t</title></svg>\n";

std::string between(const std::string& page, const std::string& open,
                    const std::string& close) {
  const std::size_t start = page.find(open);
  const std::size_t end = page.rfind(close);
  if (start == std::string::npos || end == std::string::npos || end < start) return {};
  return page.substr(start + open.size(), end - start - open.size());
}

PageFigure figure(const std::string& title, const std::string& stem,
                  std::int64_t tableRows = -1) {
  return {title, kSvg, stem + ".svg", stem + ".csv", tableRows};
}

// Text, warnings and pictures in the order they came, the log's text escaped
// in <pre> blocks, each picture with its anchor after the text it follows;
// no empty blocks. The title names the log, the contents list each picture.
TEST(SessionPageTest, KeepsTextWarningsAndPicturesInOrder) {
  SessionPage page;
  page.setLogName("a&b.log");
  page.appendText("\n Design 1 <F> & ");
  page.appendText("D\n");
  page.appendWarnings({"no <physical> design"});
  page.appendFigure(figure("Design", "01-design"));
  page.appendFigure(figure("Aperture", "02-aperture"));
  page.appendText(" Stop\x01\n");
  const std::string html = page.html();
  EXPECT_NE(html.find("<title>gregorian session: report log a&amp;b.log</title>"),
            std::string::npos);
  EXPECT_EQ(between(html, "<ol>\n", "</ol>"),
            "<li><a href=\"#fig-01-design\">Design</a> (01-design)</li>\n"
            "<li><a href=\"#fig-02-aperture\">Aperture</a> (02-aperture)</li>\n");
  EXPECT_EQ(between(html, "</nav>\n", "</body>"),
            "<pre>\n\n Design 1 &lt;F&gt; &amp; D\n</pre>\n"
            "<p class=\"warning\">Warning: no &lt;physical&gt; design</p>\n"
            "<figure id=\"fig-01-design\">\n<figcaption>Design: "
            "<a href=\"01-design.svg\">01-design.svg</a>, "
            "<a href=\"01-design.csv\">01-design.csv</a></figcaption>\n" +
                std::string(kSvg) +
                "</figure>\n"
                "<figure id=\"fig-02-aperture\">\n<figcaption>Aperture: "
                "<a href=\"02-aperture.svg\">02-aperture.svg</a>, "
                "<a href=\"02-aperture.csv\">02-aperture.csv</a></figcaption>\n" +
                kSvg +
                "</figure>\n"
                "<pre>\n Stop\xe2\x90\x81\n</pre>\n");
}

// The page stands alone: no script, no style sheet or source outside it, no
// link but to its own anchors and the pictures' files; a picture's XML
// declaration, which may not appear inside a page, is dropped.
TEST(SessionPageTest, StandsAlone) {
  SessionPage page;
  page.appendFigure(
      {"t", std::string("<?xml version=\"1.0\"?>\n") + kSvg, "a.svg", "a.csv", -1});
  const std::string html = page.html();
  EXPECT_EQ(html.rfind("<!DOCTYPE html>\n", 0), 0u);
  EXPECT_EQ(html.find("<?xml"), std::string::npos);
  for (const char* outside : {"<script", "src=", "<link", "@import", "url("}) {
    EXPECT_EQ(html.find(outside), std::string::npos) << outside;
  }
  std::size_t links = 0;
  for (std::size_t at = html.find("href=\""); at != std::string::npos;
       at = html.find("href=\"", at + 1)) {
    const std::string target = html.substr(at + 6, html.find('"', at + 6) - at - 6);
    EXPECT_TRUE(target == "#fig-a" || target == "a.svg" || target == "a.csv") << target;
    ++links;
  }
  EXPECT_EQ(links, 3u);
  EXPECT_NE(html.find(kSvg), std::string::npos);
}

// The page may be asked for after every picture; text after the last one
// shows too, and asking changes nothing.
TEST(SessionPageTest, CanBeWrittenAfterEveryPicture) {
  SessionPage page;
  const std::string empty = page.html();
  EXPECT_EQ(between(empty, "</h1>\n", "</body>"), "");
  page.appendText(" a\n");
  const std::string first = page.html();
  EXPECT_EQ(page.html(), first);
  EXPECT_EQ(between(first, "</h1>\n", "</body>"), "<pre>\n a\n</pre>\n");
}

// A table of more than 200 rows shows by its first and last 100, with the
// count of the rest and where every row is; the page does not grow with the
// table. A table without a picture (the machining table) points to the log.
TEST(SessionPageTest, ShowsALongTableByItsEnds) {
  struct Case {
    const char* label;
    std::int64_t rows;
    bool figure;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
  };
  const auto row = [](std::int64_t i) {
    char text[40];
    std::snprintf(text, sizeof text, "%16lld%16.3f\n", static_cast<long long>(i), -1.5);
    return std::string(text);
  };
  const Case kCases[] = {
      {"200 rows, all shown",
       200,
       true,
       {row(0), row(99), row(100), row(199)},
       {"more lines of this table"}},
      {"a million rows",
       1000000,
       true,
       {row(0), row(99), row(999900), row(999999),
        "\u22ef 999,800 more lines of this table are not shown here: all 1,000,000 rows "
        "are in <a href=\"03-t.csv\">03-t.csv</a> and in the log.</p>"},
       {row(100), row(999899)}},
      {"a table without a picture",
       1000,
       false,
       {row(999),
        "\u22ef 800 more lines of this table are not shown here: the log holds "
        "every row.</p>\n<pre>\n" +
            row(900)},
       {row(899)}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    SessionPage page;
    page.appendText(" Sin(Theta)*dia/wavel  Amplitude dB\n");
    for (std::int64_t i = 0; i < c.rows; ++i) page.appendText(row(i));
    if (c.figure) {
      page.appendFigure(figure("T", "03-t", c.rows));
    } else {
      page.appendText(" Output subreflector machining dimensions?\n");
    }
    const std::string html = page.html();
    EXPECT_LT(html.size(), 20000u);
    for (const std::string& s : c.shown) EXPECT_NE(html.find(s), std::string::npos) << s;
    for (const std::string& s : c.hidden) EXPECT_EQ(html.find(s), std::string::npos) << s;
  }
}

// The lines around the beam marks read from a long table show between its
// ends, each gap counted; a mark read again (a higher sidelobe) replaces
// its earlier lines, and marks whose lines meet show them once.
TEST(SessionPageTest, ShowsTheRowsAroundTheBeamMarksOfALongTable) {
  const auto row = [](std::int64_t i) {
    char text[40];
    std::snprintf(text, sizeof text, "%16lld%16.3f\n", static_cast<long long>(i), -1.5);
    return std::string(text);
  };
  // Rows that complete a mark, with the mark's bit.
  const std::vector<std::pair<std::int64_t, unsigned>> marks = {
      {50, 1u}, {4400, 2u}, {9000, 4u}, {9004, 8u}, {20000, 16u}, {50000, 16u}};
  SessionPage page;
  page.appendText(" Sin(Theta)*dia/wavel  Amplitude dB\n");
  std::size_t next = 0;
  for (std::int64_t i = 0; i < 1000000; ++i) {
    page.appendText(row(i));
    if (next < marks.size() && marks[next].first == i)
      page.keepAround(marks[next++].second);
  }
  page.appendFigure(figure("T", "03-t", 1000000));
  const std::string html = page.html();
  EXPECT_LT(html.size(), 20000u);
  for (const std::int64_t i : {4397, 4403, 8997, 9000, 9007, 49997, 50003})
    EXPECT_NE(html.find(row(i)), std::string::npos) << i;
  for (const std::int64_t i : {4396, 4404, 8996, 9008, 20000, 49996, 50004})
    EXPECT_EQ(html.find(row(i)), std::string::npos) << i;
  EXPECT_EQ(html.find(row(9002)), html.rfind(row(9002)));
  // 100 to 4396, 4404 to 8996, 9008 to 49996, 50004 to 999899.
  for (const char* gap : {"\u22ef 4,297 more lines", "\u22ef 4,593 more lines",
                          "\u22ef 40,989 more lines", "\u22ef 949,896 more lines"})
    EXPECT_NE(html.find(gap), std::string::npos) << gap;
}

}  // namespace session_page_test
}  // namespace gregorian
