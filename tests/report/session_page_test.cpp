#include "report/session_page.h"

#include <gtest/gtest.h>

#include <string>

namespace gregorian {
namespace {

constexpr const char* kSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\"><title>t</title></svg>\n";

std::string between(const std::string& page, const std::string& open,
                    const std::string& close) {
  const std::size_t start = page.find(open);
  const std::size_t end = page.rfind(close);
  if (start == std::string::npos || end == std::string::npos || end < start) return {};
  return page.substr(start + open.size(), end - start - open.size());
}

// Text and pictures in the order they came, the log's text escaped in <pre>
// blocks, each picture after the text it follows; no empty blocks.
TEST(SessionPageTest, KeepsTextAndPicturesInOrder) {
  SessionPage page;
  page.appendText("\n Design 1 <F> & ");
  page.appendText("D\n");
  page.appendFigure("Design", kSvg, "01-design.svg", "01-design.csv");
  page.appendFigure("Aperture", kSvg, "02-aperture.svg", "02-aperture.csv");
  page.appendText(" Stop\x01\n");
  const std::string body = between(page.html(), "<body>\n", "</body>");
  EXPECT_EQ(body,
            "<pre>\n\n Design 1 &lt;F&gt; &amp; D\n</pre>\n"
            "<figure>\n<figcaption>Design (01-design.svg, 01-design.csv)</figcaption>\n" +
                std::string(kSvg) +
                "</figure>\n"
                "<figure>\n<figcaption>Aperture (02-aperture.svg, 02-aperture.csv)"
                "</figcaption>\n" +
                kSvg +
                "</figure>\n"
                "<pre>\n Stop\xe2\x90\x81\n</pre>\n");
}

// The page stands alone: no script, no link, no source outside it; a
// picture's XML declaration, which may not appear inside a page, is dropped.
TEST(SessionPageTest, StandsAlone) {
  SessionPage page;
  page.appendFigure("t", std::string("<?xml version=\"1.0\"?>\n") + kSvg, "a.svg",
                    "a.csv");
  const std::string html = page.html();
  EXPECT_EQ(html.rfind("<!DOCTYPE html>\n", 0), 0u);
  EXPECT_EQ(html.find("<?xml"), std::string::npos);
  for (const char* outside : {"<script", "href=", "src=", "<link", "@import", "url("}) {
    EXPECT_EQ(html.find(outside), std::string::npos) << outside;
  }
  EXPECT_NE(html.find(kSvg), std::string::npos);
}

// The page may be asked for after every picture; text after the last one
// shows too, and asking changes nothing.
TEST(SessionPageTest, CanBeWrittenAfterEveryPicture) {
  SessionPage page;
  const std::string empty = page.html();
  EXPECT_EQ(between(empty, "<body>\n", "</body>"), "");
  page.appendText(" a\n");
  const std::string first = page.html();
  EXPECT_EQ(page.html(), first);
  EXPECT_EQ(between(first, "<body>\n", "</body>"), "<pre>\n a\n</pre>\n");
}

}  // namespace
}  // namespace gregorian
