#pragma once
// The session's results for other programs: JSON Lines, one object per
// result, between a start record and an end record that tells a complete
// file (status 0) from one a failure ended (status 2). Numbers the dialog
// prints appear as the shortest text that reads back to the same float, null
// where not finite. Tables stream their rows as they are computed, so memory
// does not grow with a table's length.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "report/reporter.h"
#include "report/warnings.h"

namespace gregorian {

class JsonReport final : public Reporter {
 public:
  // path: the results file, written whole under its name at the end.
  explicit JsonReport(std::filesystem::path path) : path_(std::move(path)) {}

  void start(ReportFiles& files) override;
  void flush() override;
  void finish(SessionEnd end) override;

  void design(const GregorianDesign& design) override;
  void beginMachiningTable(const SteppedRange& diameters) override;
  void machiningRow(const MachiningRow& row) override;
  void endMachiningTable() override;
  void apertureTabulated(const ApertureDistribution& aperture) override;
  void feedApplied(const ApertureDistribution& aperture,
                   const std::optional<FeedBudget>& budget) override;
  void beginUSpaceTable(const USpaceTable& table) override;
  void uSpaceRow(const PatternRow& row) override;
  void endUSpaceTable() override;
  void directivity(const Directivity& directivity,
                   const std::optional<BeamFigures>& beam) override;
  void beginAngularTable(const AngularPattern& pattern) override;
  void angularRow(const PatternRow& row) override;
  void endAngularTable() override;
  void physicalOptics(const PoResult& po) override;
  void beginSweep(const SweepRequest& request) override;
  void sweepRow(const SweepRow& row) override;
  void endSweep() override;
  void exportWritten(const ExportSummary& summary) override;

 private:
  // One record: the object's text, a line of its own.
  void line(const std::string& object);
  void warnings(const std::vector<std::string>& texts);
  // A table's record up to its rows: head holds the record's other fields.
  void beginTable(std::string head, std::initializer_list<std::string_view> columns);
  void tableRow(std::initializer_list<float> values);
  void endTable();

  std::filesystem::path path_;
  std::unique_ptr<ReportFile> file_;
  bool inTable_ = false;
  bool firstRow_ = true;
  std::string row_;  // reused, so that rows do not allocate
  OpticsWarningsOnce optics_;
};

}  // namespace gregorian
