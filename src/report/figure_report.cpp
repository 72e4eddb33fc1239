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

FigureReport::FigureReport(std::filesystem::path folder) : folder_(std::move(folder)) {
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  if (error || !std::filesystem::is_directory(folder_)) {
    throw FatalError("cannot create the pictures folder (" + shownName(folder_.string()) +
                     ")" + (error ? ": " + error.message() : ": Not a directory"));
  }
}

FigureReport::PictureFiles FigureReport::startPicture(std::string_view kind) {
  char number[16];
  std::snprintf(number, sizeof number, "%02d-", ++pictures_);
  PictureFiles files;
  const std::string stem = number + std::string(kind);
  files.svgName = stem + ".svg";
  files.csvName = stem + ".csv";
  files.csv = std::make_unique<OutputFile>("picture data file");
  files.csv->open(folder_ / files.csvName, (folder_ / files.csvName).string(),
                  OutputFile::Mode::ReplaceWhenComplete);
  return files;
}

void FigureReport::finishPicture(PictureFiles& files, std::string_view title,
                                 const std::string& svg) {
  OutputFile svgFile("picture file");
  svgFile.open(folder_ / files.svgName, (folder_ / files.svgName).string(),
               OutputFile::Mode::ReplaceWhenComplete);
  svgFile.stream() << svg;
  svgFile.close();
  files.csv->close();
  files.csv.reset();
  page_.appendFigure(title, svg, files.svgName, files.csvName);
  writePage();
}

void FigureReport::writePage() {
  OutputFile page("session page");
  page.open(folder_ / "index.html", (folder_ / "index.html").string(),
            OutputFile::Mode::ReplaceWhenComplete);
  page.stream() << page_.html();
  page.close();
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

void FigureReport::feedApplied(const ApertureDistribution& aperture) {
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

void FigureReport::directivity(const Directivity& directivity) {
  lastDirectivity_ = directivity;
}

void FigureReport::beginAngularTable(const AngularPattern& pattern) {
  open_ = startPicture("pattern-angular");
  const std::int32_t rows = pattern.range.rows();
  angularNormalised_ = pattern.normalised;
  pattern_ = std::make_unique<PatternFigure>(
      PatternKind::Angular, rows, pattern.range.at(0),
      pattern.range.at(rows > 0 ? rows - 1 : 0), open_.csv->stream());
}

void FigureReport::angularRow(const PatternRow& row) {
  pattern_->addRow(row.x, row.amplitudeDb);
}

void FigureReport::endAngularTable() {
  std::ostringstream svg;
  pattern_->finish(PatternDirectivity{lastDirectivity_.directivityDb, angularNormalised_},
                   svg);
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
