#pragma once
// The session as one self-contained HTML page: the report log's text in
// order, each picture shown inline after the text it follows. No script and
// no external reference, so that the single file can be opened anywhere or
// attached to a report. The page is also well-formed XML.

#include <string>
#include <string_view>

namespace gregorian {

class SessionPage {
 public:
  // Bytes written to the report log, in order; any bytes at all.
  void appendText(std::string_view bytes);

  // A picture after the text so far: its title, its SVG text (embedded as
  // it is) and the names of its two files, shown beside it as plain text.
  void appendFigure(std::string_view title, std::string_view svgText,
                    std::string_view svgFileName, std::string_view csvFileName);

  // The whole page as it stands.
  std::string html() const;

 private:
  std::string body_;     // finished blocks, escaped
  std::string pending_;  // log bytes since the last figure, not yet escaped
};

}  // namespace gregorian
