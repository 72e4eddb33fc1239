#pragma once
// The results as the fixed-format lines of the console and the report log.
// Which of the two receives a line first is part of the layout of each
// result; a line that goes to one of them only says so.

#include <string>
#include <vector>

#include "format/record.h"
#include "report/reporter.h"
#include "report/warnings.h"

namespace gregorian {

// Where the text goes: results to the console and the log, warnings of
// results that mean nothing physical to standard error.
struct TextDestinations {
  Destination& console;
  Destination& log;
  Destination& warnings;
};

class TextReport final : public Reporter {
 public:
  // given: the obstruction and surface error a study gives the budget,
  // which the budget's lines then show.
  explicit TextReport(TextDestinations out, const BudgetInputs& given = {})
      : console_(out.console),
        log_(out.log),
        warnings_(out.warnings),
        blockageGiven_(given.blockageDiameter.has_value()),
        surfaceGiven_(given.surfaceRms.has_value()) {}

  void design(const GregorianDesign& design) override;

  void beginMachiningTable(const SteppedRange& diameters) override;
  void machiningRow(const MachiningRow& row) override;
  void endMachiningTable() override {}

  void apertureTabulated(const ApertureDistribution& aperture) override;
  void feedApplied(const ApertureDistribution& aperture,
                   const std::optional<FeedBudget>& budget) override;

  void beginUSpaceTable(const USpaceTable& table) override;
  void uSpaceRow(const PatternRow& row) override;

  void directivity(const Directivity& directivity,
                   const std::optional<BeamFigures>& beam) override;
  void beginAngularTable(const AngularPattern& pattern) override;
  void angularRow(const PatternRow& row) override;
  void endAngularTable() override {}
  void physicalOptics(const PoResult& po) override;

  void beginSweep(const SweepRequest& request) override;
  void sweepRow(const SweepRow& row) override;
  void endSweep() override {}

  void exportWritten(const ExportSummary& summary) override;

 private:
  void warn(const std::vector<std::string>& warnings);
  std::string budgetNote() const;
  // A layout is a string, or a RecordLayout for the rows of long tables,
  // parsed once.
  template <typename Layout>
  void logThenConsole(const Layout& layout,
                      std::initializer_list<FieldValue> values = {});
  template <typename Layout>
  void consoleThenLog(const Layout& layout,
                      std::initializer_list<FieldValue> values = {});

  Destination& console_;
  Destination& log_;
  Destination& warnings_;
  OpticsWarningsOnce optics_;
  bool blockageGiven_ = false;
  bool surfaceGiven_ = false;
  // The rows of the long tables, their layouts parsed once.
  const RecordLayout machiningRow_{"F10.3 F9.3"};
  const RecordLayout uSpaceRow_{"F16.4 F16.3"};
  const RecordLayout angularRow_{"F12.4 F13.2"};
  const RecordLayout sweepRow_{"F8.2 F11.3 F12.3 F10.3"};
};

}  // namespace gregorian
