/*
 * Turns the session's events into numbered pictures, an SVG and a CSV each, in folder_, and
 * rewrites index.html after each one. start must come first: it makes the folder and sets files_,
 * and writePage does nothing until then. design and feedApplied record the current design and feed
 * and draw them at once. A pattern table or sweep is drawn across begin, row and end calls, with
 * its figure held in pattern_ or sweep_ and its files in open_. Warnings from the design, feed,
 * frequency and beam go both to the page and into each figure's text.
 */
#include "report/figure_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "dialog_method/integral.h"
#include "plot/numbers.h"
#include "report/figure_aperture.h"
#include "report/figure_design.h"
#include "report/picture_names.h"
#include "report/warnings.h"

namespace gregorian {

namespace {

void append(std::vector<std::string>& to, const std::vector<std::string>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

}  // namespace

void FigureReport::start(ReportFiles& files) {
  files.createFolder(folder_, "pictures folder");
  files.reserveNames(folder_, isPictureFileName, "pictures");
  files_ = &files;
}

void FigureReport::finish(SessionEnd end) {
  // A failed session that logged nothing and drew nothing leaves no page; otherwise the page is
  // rewritten once more at the end.
  if (end == SessionEnd::Failed && !logged_ && pictures_ == 0) return;
  writePage();
}

FigureReport::PictureFiles FigureReport::startPicture(std::string_view kind) {
  char number[16];
  // The counter is padded to two digits: the third picture of kind "design" is 03-design.svg and
  // 03-design.csv, the hundredth starts "100-". Only the CSV is opened now, so rows can stream
  // into it; the SVG is written whole in finishPicture.
  std::snprintf(number, sizeof number, "%02d-", ++pictures_);
  PictureFiles files;
  const std::string stem = number + std::string(kind);
  files.svgName = stem + ".svg";
  files.csvName = stem + ".csv";
  files.csv = files_->create(folder_ / files.csvName, "picture data file");
  return files;
}

void FigureReport::finishPicture(PictureFiles& files, std::string_view title,
                                 const std::string& svg, std::string feed,
                                 const std::vector<std::string>& warnings,
                                 std::int64_t tableRows) {
  // The SVG and then the CSV are committed, and the CSV is released before the page entry is
  // added. The last field records whether the figure has warnings.
  const std::unique_ptr<ReportFile> svgFile =
      files_->create(folder_ / files.svgName, "picture file");
  svgFile->stream() << svg;
  svgFile->commit();
  files.csv->commit();
  files.csv.reset();
  page_.appendFigure({std::string(title), svg, files.svgName, files.csvName, tableRows,
                      std::move(feed), !warnings.empty()});
  writePage();
}

std::string FigureReport::feedName() const {
  if (!feed_) return {};
  // The level is shown as a magnitude, so its sign is dropped. Without a feed the name is empty.
  return "feed " + degreesText(feed_->aperture.feedBeamwidth, 2) + "/" +
         plot::shownFixed(static_cast<double>(std::fabs(feed_->aperture.feedLevel)), 2) +
         " dB";
}

void FigureReport::writePage() {
  // Before start there is no file set, so nothing is written.
  if (files_ == nullptr) return;
  const std::unique_ptr<ReportFile> page =
      files_->create(folder_ / "index.html", "session page");
  page->stream() << page_.html();
  page->commit();
}

FigureText FigureReport::designText() const {
  FigureText text;
  // Without a design the text is empty.
  if (!design_) return text;
  text.warnings = designWarnings(*design_);
  text.about.push_back(designLine(*design_) + ".");
  return text;
}

FigureText FigureReport::feedText() const {
  FigureText text = designText();
  if (!feed_) return text;
  append(text.warnings, feedWarnings(feed_->aperture));
  // The feed's line goes before the design's, and the budget line goes among the other figures.
  text.about.insert(text.about.begin(), feedLine(feed_->aperture) + ".");
  if (feed_->budget) text.otherFigures.push_back(budgetLine(*feed_->budget) + ".");
  return text;
}

void FigureReport::design(const GregorianDesign& design) {
  design_ = design;
  // A new design drops the current feed, so later tables have no feed until feedApplied.
  feed_.reset();
  page_.appendWarnings(designWarnings(design));
  PictureFiles files = startPicture("design");
  FigureText text = designText();
  // The picture writes the design's own line.
  text.about.clear();
  std::ostringstream svg;
  writeDesignFigure(design, text, svg, files.csv->stream());
  finishPicture(files, "Design cross-section", svg.str(), {}, text.warnings);
}

void FigureReport::feedApplied(const ApertureDistribution& aperture,
                               const std::optional<FeedBudget>& budget) {
  // The main beam's value, as the U-space table would compute its row at
  // u = 0.
  const double limit = samplingLimitU(aperture);
  // axisIntegral is the integral's magnitude at u = 0. stepInDiameters is 0.5 / limit, so a limit
  // of 2 gives 0.25. The accurate pattern starts null until accuratePattern sets it.
  feed_ = Feed{aperture,    std::fabs(ApertureIntegral(aperture, 0.0f)),
               budget,      limit,
               0.5 / limit, nullptr};
  // The previous feed's beam figures are dropped until the next directivity call.
  beam_.reset();
  page_.appendWarnings(feedWarnings(aperture));
  PictureFiles files = startPicture("aperture");
  FigureText text = feedText();
  // The picture writes the feed's and the design's lines itself.
  text.about.clear();
  std::ostringstream svg;
  // Without a design, the aperture picture gets a default-constructed design.
  writeApertureFigure(aperture, design_.value_or(GregorianDesign{}), text, svg,
                      files.csv->stream());
  finishPicture(files, "Aperture illumination", svg.str(), feedName(), text.warnings);
}

// Why a pattern table of the current feed is not drawn as a result, or
// empty.
std::string FigureReport::tableNotDrawn() const {
  // The design's reason is checked first and takes precedence over the feed's.
  if (design_ && !designWarnings(*design_).empty())
    return "This table is not drawn: the design it belongs to describes no physical "
           "antenna.";
  if (feed_ && !feedWarnings(feed_->aperture).empty())
    return "This table is not drawn: its feed describes no physical feed.";
  return {};
}

void FigureReport::accuratePattern(std::shared_ptr<const AccuratePattern> pattern) {
  // Ignored when there is no feed; a later feedApplied replaces it with null.
  if (feed_) feed_->accurate = std::move(pattern);
}

// The dialog refers a U-space table to the largest magnitude met in it and
// in the earlier tables of the same feed; the picture says whether that is
// the main beam on the axis.
PatternText FigureReport::uSpaceText(const USpaceTable& table) const {
  PatternText text;
  text.figure = feedText();
  const float axis = feed_ ? feed_->axisIntegral : 0.0f;
  // The log's 0 dB is the table's peak, so when that peak reaches the axis value the reference is
  // the main beam.
  const bool mainBeam = axis > 0.0f && table.peak >= axis;
  if (feed_) {
    text.sampling = uSpaceSamplingLimit(feed_->samplingLimitU, feed_->stepInDiameters);
    const std::int32_t rows = table.rows();
    if (feed_->accurate && rows > 0 && axis > 0.0f && table.peak > 0.0f) {
      // The accurate levels in the table's reference: the axis lies that far
      // above the table's 0 dB.
      const double above =
          20.0 * std::log10(static_cast<double>(axis) / static_cast<double>(table.peak));
      text.accurate =
          accurateOverlay(*feed_->accurate, static_cast<double>(table.range.at(0)),
                          static_cast<double>(table.range.at(rows - 1)), 0.0, above);
    }
  }
  text.notDrawn = tableNotDrawn();
  if (mainBeam) {
    text.yLabel = "amplitude relative to the main beam on the axis (dB)";
    text.reference.push_back(
        "0 dB is the main beam on the axis, the largest value of this feed's U-space "
        "tables so far, to which the log refers them.");
    return text;
  }
  text.yLabel = "amplitude relative to the largest value so far of this feed (dB)";
  std::string line =
      "0 dB is the largest value of this feed's U-space tables so far, to which the log "
      "refers them: it is not the main beam";
  // When mainBeam is false and axis is positive, peak is below axis, so this figure is positive.
  if (axis > 0.0f && table.peak > 0.0f) {
    // A caption figure in double: how far the axis lies above that 0 dB.
    const double above =
        20.0 * std::log10(static_cast<double>(axis) / static_cast<double>(table.peak));
    line +=
        ", which on the axis (u = 0) lies " + plot::shownFixed(above, 2) + " dB higher";
  }
  text.reference.push_back(line + ".");
  return text;
}

void FigureReport::beginUSpaceTable(const USpaceTable& table) {
  open_ = startPicture("pattern-uspace");
  openRows_ = table.rows();
  // The text is built when the table begins, from the feed and design current at that time and the
  // table's peak.
  uSpace_ = uSpaceText(table);
  // With no rows, the first entry serves as both ends.
  pattern_ = std::make_unique<PatternFigure>(
      PatternKind::USpace, openRows_, table.range.at(0),
      table.range.at(openRows_ > 0 ? openRows_ - 1 : 0), open_.csv->stream());
}

void FigureReport::uSpaceRow(const PatternRow& row) {
  // The row's log line is on the page already: the lines around it stay.
  page_.keepAround(pattern_->addRow(row.x, row.amplitudeDb));
}

void FigureReport::endUSpaceTable() {
  std::ostringstream svg;
  pattern_->finish(uSpace_, svg);
  // The figure holds a pointer to open_'s CSV stream, so it is destroyed before finishPicture
  // releases that stream.
  pattern_.reset();
  finishPicture(open_, "U-space pattern", svg.str(), feedName(), uSpace_.figure.warnings,
                openRows_);
}

void FigureReport::directivity(const Directivity& directivity,
                               const std::optional<BeamFigures>& beam) {
  beam_ = beam;
  page_.appendWarnings(frequencyWarnings(directivity));
  if (beam) page_.appendWarnings(beamWarnings(directivity.frequencyGHz, *beam));
}

PatternText FigureReport::angularText(const AngularPattern& pattern) const {
  PatternText text;
  text.figure = feedText();
  const Directivity& d = pattern.directivity;
  append(text.figure.warnings, frequencyWarnings(d));
  // Without a design the subreflector size is NaN.
  const float subDiameter = design_ ? design_->subDiameter : std::nanf("");
  if (beam_) {
    append(text.figure.warnings, beamWarnings(d.frequencyGHz, *beam_));
    append(text.figure.warnings, opticsWarnings(d.frequencyGHz, *beam_));
  } else {
    const double wavelength = static_cast<double>(d.wavelength);
    append(text.figure.warnings,
           patternOpticsWarnings(d.frequencyGHz,
                                 static_cast<double>(subDiameter) / wavelength,
                                 static_cast<double>(d.mainDiameter) / wavelength));
  }
  text.figure.about.insert(text.figure.about.begin(),
                           frequencyLine(d, subDiameter) + ".");
  if (beam_) text.figure.otherFigures.push_back(beamLine(*beam_) + ".");
  const std::string directivity =
      "Directivity " + plot::shownFixed(static_cast<double>(d.directivityDb), 2) +
      " dBi without diffraction loss";
  // A design or feed reason takes precedence; the frequency's own reason is used only when neither
  // applies.
  text.notDrawn = tableNotDrawn();
  if (text.notDrawn.empty() && !frequencyWarnings(d).empty())
    text.notDrawn = "This table is not drawn: its frequency describes no physical wave.";
  const double electricalSize =
      static_cast<double>(d.mainDiameter) / static_cast<double>(d.wavelength);
  // A non-finite size becomes 0, so rowStepU then gives 0 and the rows are joined.
  text.electricalSize = std::isfinite(electricalSize) ? electricalSize : 0.0;
  if (feed_) {
    text.sampling = angularSamplingLimit(feed_->samplingLimitU, feed_->stepInDiameters,
                                         electricalSize);
  }
  const std::int32_t rows = pattern.range.rows();
  if (feed_ && feed_->accurate && rows > 0) {
    const double lo = std::clamp(static_cast<double>(pattern.range.at(0)), -90.0, 90.0);
    const double hi =
        std::clamp(static_cast<double>(pattern.range.at(rows - 1)), -90.0, 90.0);
    // An absolute table adds the directivity: the accurate pattern its gain.
    const double reference =
        pattern.normalised ? 0.0 : (beam_ ? beam_->gainDbi : std::nan(""));
    const double size = beam_ ? beam_->electricalSize : electricalSize;
    if (std::isfinite(reference) && std::isfinite(size) && size > 0.0) {
      text.accurate = accurateOverlay(*feed_->accurate, lo, hi, size, reference);
    }
  }
  if (pattern.normalised) {
    text.yLabel = "amplitude relative to the axis (dB)";
    text.reference.push_back(directivity + "; the pattern is normalised to the axis.");
  } else {
    text.yLabel = "directivity in the direction (dBi)";
    text.valueUnit = "dBi";
    text.reference.push_back(directivity +
                             "; the pattern is absolute, the directivity added.");
  }
  return text;
}

void FigureReport::beginAngularTable(const AngularPattern& pattern) {
  open_ = startPicture("pattern-angular");
  const std::int32_t rows = pattern.range.rows();
  // A copy is kept because angularText runs at the table's end, with the design, feed and beam
  // figures current then.
  angular_ = pattern;
  pattern_ = std::make_unique<PatternFigure>(
      PatternKind::Angular, rows, pattern.range.at(0),
      pattern.range.at(rows > 0 ? rows - 1 : 0), open_.csv->stream());
}

void FigureReport::angularRow(const PatternRow& row) {
  page_.keepAround(pattern_->addRow(row.x, row.amplitudeDb));
}

void FigureReport::endAngularTable() {
  std::ostringstream svg;
  const PatternText text = angularText(angular_);
  pattern_->finish(text, svg);
  pattern_.reset();
  finishPicture(open_, "Angular pattern", svg.str(), feedName(), text.figure.warnings,
                angular_.range.rows());
}

void FigureReport::beginSweep(const SweepRequest& request) {
  open_ = startPicture(request.choice == SweepChoice::Beamwidth ? "sweep-beamwidth"
                                                                : "sweep-level");
  const std::int32_t rows = request.range.rows();
  // The swept quantity varies; the page names the one held.
  sweepFeed_ =
      request.choice == SweepChoice::Beamwidth
          ? "feed beamwidths at " +
                plot::shownFixed(static_cast<double>(std::fabs(request.fixedValue)), 2) +
                " dB"
          : "feed levels at " + degreesText(request.fixedValue, 2);
  sweep_ = std::make_unique<SweepFigure>(
      request.choice, request.fixedValue, rows, request.range.at(0),
      request.range.at(rows > 0 ? rows - 1 : 0), open_.csv->stream());
}

void FigureReport::sweepRow(const SweepRow& row) { sweep_->addRow(row); }

void FigureReport::endSweep() {
  std::ostringstream svg;
  const FigureText text = designText();
  sweep_->finish(text, svg);
  // The row count is taken before the figure is destroyed.
  const std::int64_t rows = sweep_->rows();
  sweep_.reset();
  finishPicture(open_, "Illumination losses", svg.str(), sweepFeed_, text.warnings, rows);
}

void FigureReport::exportWritten(const ExportSummary& summary) {
  // An export adds only warnings to the page, with no picture.
  page_.appendWarnings(exportWarnings(summary));
}

}  // namespace gregorian
