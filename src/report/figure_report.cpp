#include "report/figure_report.h"

#include <cstdio>
#include <sstream>
#include <system_error>
#include <utility>

#include "io/fatal_error.h"
#include "io/shown_text.h"
#include "report/figure_aperture.h"
#include "report/figure_design.h"
#include "report/warnings.h"

namespace gregorian {

void FigureReport::start(ReportFiles& files) {
  files.createFolder(folder_, "pictures folder");
  files_ = &files;
}

void FigureReport::finish(SessionEnd) { writePage(); }

FigureReport::PictureFiles FigureReport::startPicture(std::string_view kind) {
  char number[16];
  std::snprintf(number, sizeof number, "%02d-", ++pictures_);
  PictureFiles files;
  const std::string stem = number + std::string(kind);
  files.svgName = stem + ".svg";
  files.csvName = stem + ".csv";
  files.csv = files_->create(folder_ / files.csvName, "picture data file");
  return files;
}

void FigureReport::finishPicture(PictureFiles& files, std::string_view title,
                                 const std::string& svg) {
  const std::unique_ptr<ReportFile> svgFile =
      files_->create(folder_ / files.svgName, "picture file");
  svgFile->stream() << svg;
  svgFile->commit();
  files.csv->commit();
  files.csv.reset();
  page_.appendFigure(title, svg, files.svgName, files.csvName);
  writePage();
}

void FigureReport::writePage() {
  if (files_ == nullptr) return;
  const std::unique_ptr<ReportFile> page =
      files_->create(folder_ / "index.html", "session page");
  page->stream() << page_.html();
  page->commit();
}

void FigureReport::design(const GregorianDesign& design) {
  PictureFiles files = startPicture("design");
  std::string reason;
  for (const std::string& warning : designWarnings(design)) {
    reason += (reason.empty() ? "" : "; ") + warning;
  }
  std::ostringstream svg;
  writeDesignFigure(design, reason, svg, files.csv->stream());
  finishPicture(files, "Design cross-section", svg.str());
}

void FigureReport::feedApplied(const ApertureDistribution& aperture,
                               const std::optional<FeedBudget>&) {
  PictureFiles files = startPicture("aperture");
  std::ostringstream svg;
  writeApertureFigure(aperture, svg, files.csv->stream());
  finishPicture(files, "Aperture illumination", svg.str());
}

void FigureReport::uSpaceTable(const USpaceTable& table) {
  PictureFiles files = startPicture("pattern-uspace");
  const std::int32_t rows = table.rows();
  PatternFigure figure(PatternKind::USpace, rows, table.range.at(0),
                       table.range.at(rows > 0 ? rows - 1 : 0), files.csv->stream());
  for (std::int32_t i = 0; i < rows; ++i) {
    const PatternRow row = table.row(i);
    figure.addRow(row.x, row.amplitudeDb);
  }
  std::ostringstream svg;
  figure.finish(std::nullopt, svg);
  finishPicture(files, "U-space pattern", svg.str());
}

void FigureReport::beginAngularTable(const AngularPattern& pattern) {
  open_ = startPicture("pattern-angular");
  const std::int32_t rows = pattern.range.rows();
  angular_ = pattern;
  pattern_ = std::make_unique<PatternFigure>(
      PatternKind::Angular, rows, pattern.range.at(0),
      pattern.range.at(rows > 0 ? rows - 1 : 0), open_.csv->stream());
}

void FigureReport::angularRow(const PatternRow& row) {
  pattern_->addRow(row.x, row.amplitudeDb);
}

void FigureReport::endAngularTable() {
  std::ostringstream svg;
  pattern_->finish(
      PatternDirectivity{angular_.directivity.directivityDb, angular_.normalised}, svg);
  pattern_.reset();
  finishPicture(open_, "Angular pattern", svg.str());
}

void FigureReport::beginSweep(const SweepRequest& request) {
  open_ = startPicture(request.choice == SweepChoice::Beamwidth ? "sweep-beamwidth"
                                                                : "sweep-level");
  const std::int32_t rows = request.range.rows();
  sweep_ = std::make_unique<SweepFigure>(
      request.choice, request.fixedValue, rows, request.range.at(0),
      request.range.at(rows > 0 ? rows - 1 : 0), open_.csv->stream());
}

void FigureReport::sweepRow(const SweepRow& row) { sweep_->addRow(row); }

void FigureReport::endSweep() {
  std::ostringstream svg;
  sweep_->finish(svg);
  sweep_.reset();
  finishPicture(open_, "Illumination losses", svg.str());
}

}  // namespace gregorian
