#pragma once
// Pictures of a session's results: for each design, feed, pattern table and
// sweep, in the order produced, an SVG picture and a CSV of the numbers it
// plots in a folder of their own, and index.html, the session as one page:
// the report log's text with each picture after the text it draws and each
// warning where it occurred. Every picture says which design, feed and
// frequency it belongs to and shows the warnings that concern it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "report/figure_pattern.h"
#include "report/figure_sweep.h"
#include "report/reporter.h"
#include "report/session_page.h"

namespace gregorian {

class FigureReport final : public Reporter {
 public:
  // The pictures go to folder, created at the start when it is missing.
  explicit FigureReport(std::filesystem::path folder) : folder_(std::move(folder)) {}

  void start(ReportFiles& files) override;
  void logOpened(std::string_view name) override { page_.setLogName(name); }
  // The page shows the log's text with the pictures among it.
  void logText(std::string_view bytes) override {
    page_.appendText(bytes);
    logged_ = true;
  }
  // Writes the page as it stands, also after a failure; a session that
  // failed before its log said a word (a refused results file) has no page.
  void finish(SessionEnd end) override;

  void design(const GregorianDesign& design) override;
  void feedApplied(const ApertureDistribution& aperture,
                   const std::optional<FeedBudget>& budget) override;
  void accuratePattern(std::shared_ptr<const AccuratePattern> pattern) override;
  void beginUSpaceTable(const USpaceTable& table) override;
  void uSpaceRow(const PatternRow& row) override;
  void endUSpaceTable() override;
  void directivity(const Directivity& directivity,
                   const std::optional<BeamFigures>& beam) override;
  void beginAngularTable(const AngularPattern& pattern) override;
  void angularRow(const PatternRow& row) override;
  void endAngularTable() override;
  void beginSweep(const SweepRequest& request) override;
  void sweepRow(const SweepRow& row) override;
  void endSweep() override;
  void exportWritten(const ExportSummary& summary) override;

 private:
  // The files of the next picture, numbered in the session's order.
  struct PictureFiles {
    std::string svgName;
    std::string csvName;
    std::unique_ptr<ReportFile> csv;
  };
  PictureFiles startPicture(std::string_view kind);
  // Writes the SVG beside its CSV, commits both and rewrites the page.
  // feed names the feed the picture belongs to for the page's contents;
  // warnings are those the picture carries.
  void finishPicture(PictureFiles& files, std::string_view title, const std::string& svg,
                     std::string feed, const std::vector<std::string>& warnings,
                     std::int64_t tableRows = -1);
  std::string feedName() const;
  void writePage();

  // What a picture of the current design, and of its current feed, says of
  // them.
  FigureText designText() const;
  FigureText feedText() const;
  PatternText uSpaceText(const USpaceTable& table) const;
  PatternText angularText(const AngularPattern& pattern) const;
  std::string tableNotDrawn() const;

  std::filesystem::path folder_;
  ReportFiles* files_ = nullptr;
  SessionPage page_;
  int pictures_ = 0;
  bool logged_ = false;

  // The results the next pictures belong to.
  std::optional<GregorianDesign> design_;
  struct Feed {
    ApertureDistribution aperture;
    // |E(0)|: what a U-space row on the axis would give, the main beam.
    float axisIntegral = 0.0f;
    // The accurate budget, when the session reports one (--budget).
    std::optional<FeedBudget> budget;
    // u = D/(2Δρ) of the dialog's aperture samples, and Δρ/D.
    double samplingLimitU = 0.0;
    double stepInDiameters = 0.0;
    // The accurate far field (--budget).
    std::shared_ptr<const AccuratePattern> accurate;
  };
  std::optional<Feed> feed_;
  // The accurate gain and beam at the frequency of the angular table that
  // follows (--budget).
  std::optional<BeamFigures> beam_;

  AngularPattern angular_;  // of the table being drawn
  PatternText uSpace_;      // of the U-space table being drawn
  std::int32_t openRows_ = 0;
  PictureFiles open_;  // of the table being drawn
  std::unique_ptr<PatternFigure> pattern_;
  std::unique_ptr<SweepFigure> sweep_;
  std::string sweepFeed_;
};

}  // namespace gregorian
