#include "report/session_page.h"

#include "plot/xml_text.h"

namespace gregorian {

namespace {

constexpr std::string_view kHead =
    "<!DOCTYPE html>\n"
    "<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\">\n"
    "<head>\n"
    "<meta charset=\"utf-8\"/>\n"
    "<title>gregorian session</title>\n"
    "<style>\n"
    "body { font-family: sans-serif; margin: 1em 2em; }\n"
    "pre { font-family: monospace; margin: 0.5em 0; }\n"
    "figure { margin: 1em 0; }\n"
    "figcaption { font-size: 0.9em; color: #404040; margin-bottom: 0.3em; }\n"
    "svg { max-width: 100%; height: auto; }\n"
    "</style>\n"
    "</head>\n"
    "<body>\n";

constexpr std::string_view kTail = "</body>\n</html>\n";

// An HTML parser drops the line feed right after <pre>, so one is written
// there to keep the text's own first line, empty or not.
void appendPre(std::string& out, std::string_view text) {
  if (text.empty()) return;
  out += "<pre>\n";
  plot::appendEscaped(out, text);
  out += "</pre>\n";
}

// The SVG without an XML declaration, which may not appear inside a page.
std::string_view withoutDeclaration(std::string_view svg) {
  if (svg.substr(0, 5) == "<?xml") {
    const std::size_t end = svg.find("?>");
    if (end != std::string_view::npos) svg.remove_prefix(end + 2);
    while (!svg.empty() && (svg.front() == '\n' || svg.front() == '\r'))
      svg.remove_prefix(1);
  }
  return svg;
}

}  // namespace

void SessionPage::appendText(std::string_view bytes) { pending_.append(bytes); }

void SessionPage::appendFigure(std::string_view title, std::string_view svgText,
                               std::string_view svgFileName,
                               std::string_view csvFileName) {
  appendPre(body_, pending_);
  pending_.clear();
  body_ += "<figure>\n<figcaption>";
  plot::appendEscaped(body_, title);
  body_ += " (";
  plot::appendEscaped(body_, svgFileName);
  body_ += ", ";
  plot::appendEscaped(body_, csvFileName);
  body_ += ")</figcaption>\n";
  body_ += withoutDeclaration(svgText);
  if (!body_.empty() && body_.back() != '\n') body_ += '\n';
  body_ += "</figure>\n";
}

std::string SessionPage::html() const {
  std::string page(kHead);
  page += body_;
  appendPre(page, pending_);
  page += kTail;
  return page;
}

}  // namespace gregorian
