/*
 * Turns the report log's bytes, the warnings and the figures into one HTML page. appendText cuts
 * the bytes into lines. takeLine groups consecutive lines of equal width into a run, keeping its
 * first kShownLines lines in head and its latest in a ring, so a long table costs bounded memory;
 * keepAround saves windows of context around marked lines in the elided middle. settle, run before
 * each warning or figure, writes the pending text into body_, so each item follows the text that
 * came before it. html wraps contents_, body_ and the still-pending text into the page.
 */
#include "report/session_page.h"

#include <algorithm>
#include <utility>

#include "plot/xml_text.h"

namespace gregorian {

namespace {

constexpr std::string_view kStyle =
    "<style>\n"
    "body { font-family: sans-serif; margin: 1em 2em; }\n"
    "pre { font-family: monospace; margin: 0.5em 0; }\n"
    "figure { margin: 1em 0; }\n"
    "figcaption { font-size: 0.9em; color: #404040; margin-bottom: 0.3em; }\n"
    "svg { max-width: 100%; height: auto; }\n"
    ".warning { color: #8a1c1c; font-weight: bold; margin: 0.3em 0; }\n"
    ".flag { color: #8a1c1c; font-weight: bold; }\n"
    ".elided { font-style: italic; color: #404040; margin: 0.3em 0; }\n"
    "</style>\n";

constexpr std::string_view kTail = "</body>\n</html>\n";

// An HTML parser drops the line feed right after <pre>, so one is written
// there to keep the text's own first line, empty or not.
void appendPre(std::string& out, std::string_view text) {
  if (text.empty()) return;
  out += "<pre>\n";
  plot::appendEscaped(out, text);
  out += "</pre>\n";
}

void appendLink(std::string& out, std::string_view target, std::string_view text) {
  out += "<a href=\"";
  plot::appendEscaped(out, target);
  out += "\">";
  plot::appendEscaped(out, text);
  out += "</a>";
}

// The anchor of a picture: its file's name without the extension.
std::string anchorOf(std::string_view svgName) {
  // "03-feed.svg" gives "fig-03-feed"; only the text after the last dot is cut.
  std::string anchor = "fig-";
  anchor += svgName.substr(0, svgName.rfind('.'));
  return anchor;
}

// 999999 as "999,999".
std::string grouped(std::int64_t n) {
  // Commas go in from the right, so the earlier insert positions stay valid: for 1234567, i is 4
  // (1234,567), then 1 (1,234,567).
  std::string digits = std::to_string(n);
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) {
    digits.insert(static_cast<std::size_t>(i), ",");
  }
  return digits;
}

// The SVG without an XML declaration, which may not appear inside a page.
std::string_view withoutDeclaration(std::string_view svg) {
  // Only a leading declaration is stripped, with the line breaks after it; without its closing
  // marker the text comes back unchanged.
  if (svg.substr(0, 5) == "<?xml") {
    const std::size_t end = svg.find("?>");
    if (end != std::string_view::npos) svg.remove_prefix(end + 2);
    while (!svg.empty() && (svg.front() == '\n' || svg.front() == '\r'))
      svg.remove_prefix(1);
  }
  return svg;
}

// "⋯ 1,234 more lines of this table are not shown here: ...", where
// every row is.
void appendElided(std::string& out, std::int64_t lines, const PageFigure* figure) {
  out += "<p class=\"elided\">\u22ef ";
  out += grouped(lines);
  out += " more lines of this table are not shown here: ";
  // With no figure (a run cut by a change of width) or a negative tableRows, the note points only
  // to the log.
  if (figure != nullptr && figure->tableRows >= 0) {
    out += "all ";
    out += grouped(figure->tableRows);
    out += " rows are in ";
    appendLink(out, figure->csvName, figure->csvName);
    out += " and in the log";
  } else {
    out += "the log holds every row";
  }
  out += ".</p>\n";
}

}  // namespace

void SessionPage::appendText(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    // A line still lacking its line feed waits in partial_ for the next bytes.
    if (end == std::string_view::npos) {
      partial_.append(bytes);
      return;
    }
    if (partial_.empty()) {
      takeLine(bytes.substr(0, end + 1));
    } else {
      std::string line = std::move(partial_);
      partial_.clear();
      line.append(bytes.substr(0, end + 1));
      takeLine(line);
    }
    bytes.remove_prefix(end + 1);
  }
}

void SessionPage::takeLine(std::string_view line) {
  // Width leaves out the line feed that appendText always leaves at the end; a change of width
  // ends the run.
  const std::size_t width = line.size() - 1;
  if (run_.lines > 0 && width != run_.width) {
    // The run is over: a long one is cut here, a short one joins the text.
    if (run_.lines > kLongRun) {
      // A long run's middle is elided with no figure to link, straight into body_.
      appendPending(body_, nullptr);
      text_.clear();
    } else {
      // A short run is kept whole: its head, then the ring read from slot 0 in the order written,
      // lines minus kShownLines slots of it.
      text_ += run_.head;
      for (std::int64_t i = 0; i + kShownLines < run_.lines; ++i) {
        text_ += run_.tail[static_cast<std::size_t>(i)];
      }
    }
    resetRun();
  }
  run_.width = width;
  // After head, each line overwrites the ring at next, so the ring ends up holding the last
  // kShownLines lines.
  if (run_.lines < kShownLines) {
    run_.head.append(line);
  } else {
    // The ring is sized on first use, so runs that never get past head allocate none.
    if (run_.tail.size() < static_cast<std::size_t>(kShownLines)) {
      run_.tail.resize(static_cast<std::size_t>(kShownLines));
    }
    run_.tail[run_.next].assign(line);
    run_.next = (run_.next + 1) % static_cast<std::size_t>(kShownLines);
  }
  const std::int64_t index = run_.lines;
  ++run_.lines;
  // Each open window takes up to kMarkContext further lines after its mark, and only while they
  // follow its last kept line without a gap.
  for (Window& w : run_.windows) {
    if (w.after == 0) continue;
    --w.after;
    if (index == w.first + static_cast<std::int64_t>(w.lines.size()))
      w.lines.emplace_back(line);
  }
}

void SessionPage::resetRun() {
  run_.lines = 0;
  run_.head.clear();
  run_.next = 0;
  for (Window& w : run_.windows) w = Window{};
}

void SessionPage::keepAround(unsigned marks) {
  // Marks refer to the line taken last; each set bit k reopens window k, replacing that kind's
  // earlier window.
  const std::int64_t current = run_.lines - 1;
  if (marks == 0 || current < kShownLines) return;  // the head shows it
  for (int k = 0; k < kMarkKinds; ++k) {
    if ((marks & (1u << k)) == 0) continue;
    Window& w = run_.windows[static_cast<std::size_t>(k)];
    w.lines.clear();
    // The window reaches back kMarkContext lines but never into head, which is shown anyway.
    w.first = std::max(current - kMarkContext, kShownLines);
    // The ring holds the last kShownLines lines after the head.
    for (std::int64_t i = w.first; i <= current; ++i)
      w.lines.push_back(
          run_.tail[static_cast<std::size_t>((i - kShownLines) % kShownLines)]);
    w.after = kMarkContext;
  }
}

void SessionPage::appendMarked(std::string& out, std::string& text,
                               const PageFigure* figure) const {
  // Lines from tailFirst on are still in the ring and shown whole, so only kept lines from
  // kShownLines up to tailFirst are listed.
  const std::int64_t tailFirst = run_.lines - kShownLines;
  std::vector<std::pair<std::int64_t, const std::string*>> kept;
  for (const Window& w : run_.windows) {
    for (std::size_t k = 0; k < w.lines.size(); ++k) {
      const std::int64_t index = w.first + static_cast<std::int64_t>(k);
      if (index >= kShownLines && index < tailFirst)
        kept.emplace_back(index, &w.lines[k]);
    }
  }
  std::sort(kept.begin(), kept.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::int64_t next = kShownLines;
  // Each gap writes the text so far as one pre element, then says how many lines were left out
  // before the next shown line.
  const auto gap = [&](std::int64_t to) {
    if (to <= next) return;
    appendPre(out, text);
    text.clear();
    appendElided(out, to - next, figure);
  };
  for (const auto& [index, line] : kept) {
    if (index < next) continue;  // windows that overlap
    gap(index);
    text += *line;
    next = index + 1;
  }
  gap(tailFirst);
}

void SessionPage::appendPending(std::string& out, const PageFigure* figure) const {
  // It is const and works on a copy of text_, so html can call it mid-run and the run goes on
  // unchanged.
  std::string text = text_;
  text += run_.head;
  const std::int64_t after = run_.lines - kShownLines;  // lines in the ring
  // Past kLongRun the middle is elided, with its marked windows, before the ring; a shorter run
  // reads its used ring slots from slot 0.
  if (run_.lines > kLongRun) {
    appendMarked(out, text, figure);
    // The ring is full: its oldest line is where it writes next.
    for (std::int64_t i = 0; i < kShownLines; ++i) {
      text += run_.tail[(run_.next + static_cast<std::size_t>(i)) %
                        static_cast<std::size_t>(kShownLines)];
    }
  } else {
    for (std::int64_t i = 0; i < after; ++i)
      text += run_.tail[static_cast<std::size_t>(i)];
  }
  text += partial_;
  appendPre(out, text);
}

void SessionPage::settle(const PageFigure* figure) {
  // Everything taken so far, the unfinished line included, goes into body_ and the run starts
  // afresh, so text after the item never joins a run begun before it.
  appendPending(body_, figure);
  text_.clear();
  resetRun();
  partial_.clear();
}

void SessionPage::appendWarnings(const std::vector<std::string>& warnings) {
  if (warnings.empty()) return;
  settle(nullptr);
  for (const std::string& w : warnings) {
    body_ += "<p class=\"warning\">Warning: ";
    plot::appendEscaped(body_, w);
    body_ += "</p>\n";
  }
}

void SessionPage::appendFigure(const PageFigure& figure) {
  // The pending text is settled with this figure, so a table elided here links to this figure's
  // CSV.
  settle(&figure);
  const std::string anchor = anchorOf(figure.svgName);
  contents_ += "<li>";
  appendLink(contents_, "#" + anchor, figure.title);
  contents_ += " (";
  plot::appendEscaped(contents_, figure.svgName.substr(0, figure.svgName.rfind('.')));
  if (!figure.feed.empty()) {
    contents_ += "; ";
    plot::appendEscaped(contents_, figure.feed);
  }
  contents_ += ")";
  if (figure.warned) contents_ += " <span class=\"flag\">with warnings</span>";
  contents_ += "</li>\n";

  body_ += "<figure id=\"";
  plot::appendEscaped(body_, anchor);
  body_ += "\">\n<figcaption>";
  plot::appendEscaped(body_, figure.title);
  body_ += ": ";
  appendLink(body_, figure.svgName, figure.svgName);
  body_ += ", ";
  appendLink(body_, figure.csvName, figure.csvName);
  body_ += "</figcaption>\n";
  body_ += withoutDeclaration(figure.svgText);
  if (!body_.empty() && body_.back() != '\n') body_ += '\n';
  body_ += "</figure>\n";
}

std::string SessionPage::html() const {
  const std::string title = logName_.empty()
                                ? std::string("gregorian session")
                                : "gregorian session: report log " + logName_;
  std::string page =
      "<!DOCTYPE html>\n"
      "<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\">\n"
      "<head>\n"
      "<meta charset=\"utf-8\"/>\n"
      "<title>";
  plot::appendEscaped(page, title);
  page += "</title>\n";
  page += kStyle;
  page += "</head>\n<body>\n<h1>";
  plot::appendEscaped(page, title);
  page += "</h1>\n";
  if (!contents_.empty()) {
    page += "<nav>\n<h2>Pictures</h2>\n<ol>\n";
    page += contents_;
    page += "</ol>\n</nav>\n";
  }
  page += body_;
  // The pending text goes into a copy of the page only, so html can be called at any point and
  // again later.
  appendPending(page, nullptr);
  page += kTail;
  return page;
}

}  // namespace gregorian
