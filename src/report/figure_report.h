#pragma once
// Pictures of a session's results: for each design, feed, pattern table and
// sweep, in the order produced, an SVG picture and a CSV of the numbers it
// plots in a folder of their own, and index.html, the session as one page:
// the report log's text with each picture after the text it draws.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "io/output_file.h"
#include "report/figure_pattern.h"
#include "report/figure_sweep.h"
#include "report/reporter.h"
#include "report/session_page.h"

namespace gregorian {

class FigureReport final : public Reporter {
 public:
  // Creates folder when it is missing; fatal when it cannot be.
  explicit FigureReport(std::filesystem::path folder);

  // Every byte written to the report log, for the page.
  void logText(std::string_view bytes) { page_.appendText(bytes); }
  // Writes the page as it stands (also at the end of a run).
  void writePage();

  void design(const GregorianDesign& design) override;
  void beginMachiningTable(const SteppedRange&) override {}
  void machiningRow(const MachiningRow&) override {}
  void endMachiningTable() override {}
  void apertureTabulated(const ApertureDistribution&) override {}
  void feedApplied(const ApertureDistribution& aperture) override;
  void uSpaceTable(const USpaceTable& table) override;
  void directivity(const Directivity& directivity) override;
  void beginAngularTable(const AngularPattern& pattern) override;
  void angularRow(const PatternRow& row) override;
  void endAngularTable() override;
  void beginSweep(const SweepRequest& request) override;
  void sweepRow(const SweepRow& row) override;
  void endSweep() override;
  void exportWritten(const ExportSummary&) override {}

 private:
  // The files of the next picture, numbered in the session's order.
  struct PictureFiles {
    std::string svgName;
    std::string csvName;
    std::unique_ptr<OutputFile> csv;
  };
  PictureFiles startPicture(std::string_view kind);
  // Writes the SVG beside its CSV, commits both and rewrites the page.
  void finishPicture(PictureFiles& files, std::string_view title, const std::string& svg);

  std::filesystem::path folder_;
  SessionPage page_;
  int pictures_ = 0;
  Directivity lastDirectivity_;
  bool angularNormalised_ = true;
  PictureFiles open_;  // of the table being drawn
  std::unique_ptr<PatternFigure> pattern_;
  std::unique_ptr<SweepFigure> sweep_;
};

}  // namespace gregorian
