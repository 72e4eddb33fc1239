#pragma once
// The session as one self-contained HTML page: its title names the report
// log, a list of contents leads to each picture, and the log's text follows
// in order with each picture, with an anchor of its own, after the text it
// draws and each warning where it occurred. No script and no reference
// outside the page but links to the pictures' own files beside it, so that
// the file can be opened anywhere or attached to a report. The page is also
// well-formed XML.
//
// The page holds nothing that grows with a table's length. The log's tables
// are fixed-width records: a run of more than kLongRun lines of one width is
// shown by its first and last kShownLines lines and the lines around the
// beam marks read from it, with the count of the rest and where every row
// is.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gregorian {

inline constexpr std::int64_t kLongRun = 200;
inline constexpr std::int64_t kShownLines = 100;
// Lines shown either side of the line that completed a beam mark, and the
// kinds of mark (BeamReading::takeMarks) each kept once.
inline constexpr std::int64_t kMarkContext = 3;
inline constexpr int kMarkKinds = 5;

// A picture as the page shows it.
struct PageFigure {
  std::string title;
  std::string svgText;  // embedded as it is
  std::string svgName;  // the picture's file, beside the page
  std::string csvName;  // the file of the numbers it draws
  // Rows of the table the picture draws, all of them in the CSV; -1 for a
  // picture of no table.
  std::int64_t tableRows = -1;
  // The feed it belongs to as the contents name it ("feed 110.00°/12.00
  // dB"); empty for a picture of no feed.
  std::string feed{};
  // It carries warnings: the contents flag it.
  bool warned = false;
};

class SessionPage {
 public:
  // The report log's name, as typed.
  void setLogName(std::string_view name) { logName_ = name; }

  // Bytes written to the report log, in order; any bytes at all.
  void appendText(std::string_view bytes);

  // Warnings of the result just reported, one a line.
  void appendWarnings(const std::vector<std::string>& warnings);

  // The latest line of the open run completed the beam marks whose bits
  // are set: it and kMarkContext lines either side are shown when the run
  // is cut, a later line of the same mark replacing them.
  void keepAround(unsigned marks);

  // A picture after the text so far.
  void appendFigure(const PageFigure& figure);

  // The whole page as it stands.
  std::string html() const;

 private:
  // Consecutive complete lines of one width: the first and the last
  // kShownLines of them kept.
  // Lines around a mark, from the run's line first on.
  struct Window {
    std::int64_t first = 0;
    std::vector<std::string> lines;
    std::int64_t after = 0;  // lines still to take
  };
  struct Run {
    std::size_t width = 0;
    std::int64_t lines = 0;
    std::string head;               // the first lines, as written
    std::vector<std::string> tail;  // a ring of the lines after them
    std::size_t next = 0;           // where the ring writes next
    std::array<Window, kMarkKinds> windows;
  };

  void takeLine(std::string_view line);
  void resetRun();
  // The cut lines of a long run: the marks' windows between its head and
  // tail, each gap counted.
  void appendMarked(std::string& out, std::string& text, const PageFigure* figure) const;
  // The text not yet in body (the lines before the open run, the run, an
  // unfinished line) as blocks of HTML appended to out; figure, when the text ends with
  // the table it draws, is named where a long run is cut.
  void appendPending(std::string& out, const PageFigure* figure) const;
  // The same into body, and the pending text emptied.
  void settle(const PageFigure* figure);

  std::string logName_;
  std::string contents_;  // the list's items
  std::string body_;      // finished blocks
  std::string text_;      // lines after them, before the open run
  Run run_;
  std::string partial_;  // an unfinished last line
};

}  // namespace gregorian
