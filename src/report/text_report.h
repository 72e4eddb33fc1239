#pragma once
// The results as the fixed-format lines of the console and the report log.
// Which of the two receives a line first is part of the layout of each
// result; a line that goes to one of them only says so.

#include "format/record.h"
#include "report/reporter.h"

namespace gregorian {

// The console and the log, always in this order.
struct ConsoleAndLog {
  Destination& console;
  Destination& log;
};

class TextReport final : public Reporter {
 public:
  explicit TextReport(ConsoleAndLog out) : console_(out.console), log_(out.log) {}

  void design(const GregorianDesign& design) override;

  void beginMachiningTable(const SteppedRange& diameters) override;
  void machiningRow(const MachiningRow& row) override;
  void endMachiningTable() override {}

  void apertureTabulated(const ApertureDistribution& aperture) override;
  void feedApplied(const ApertureDistribution& aperture) override;

  void uSpaceTable(const USpaceTable& table) override;

  void directivity(const Directivity& directivity) override;
  void beginAngularTable(const AngularPattern& pattern) override;
  void angularRow(const PatternRow& row) override;
  void endAngularTable() override {}

  void beginSweep(const SweepRequest& request) override;
  void sweepRow(const SweepRow& row) override;
  void endSweep() override {}

 private:
  void logThenConsole(std::string_view layout,
                      std::initializer_list<FieldValue> values = {});
  void consoleThenLog(std::string_view layout,
                      std::initializer_list<FieldValue> values = {});

  Destination& console_;
  Destination& log_;
};

}  // namespace gregorian
