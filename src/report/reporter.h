#pragma once
// The one interface through which the dialog reports its results. The
// dialog does not know how many outputs stand behind it: the text report to
// the console and the log is one implementation, the pictures another.
//
// A report lives as long as the session: start before the first question,
// flush before every read of an answer, finish at the end, whether the
// session ended normally or by a failure. Long tables arrive row by row
// between a begin and an end. A result a report has nothing to say of is
// passed over (the default).

#include <memory>
#include <optional>
#include <string_view>

#include "accurate/accurate_pattern.h"
#include "accurate/beam.h"
#include "accurate/efficiency_budget.h"
#include "dialog_method/angular.h"
#include "dialog_method/aperture.h"
#include "dialog_method/sweep.h"
#include "dialog_method/uspace.h"
#include "export/surface.h"
#include "geometry/design.h"
#include "geometry/profile.h"
#include "geometry/range.h"
#include "io/report_files.h"
#include "physical_optics/physical_optics.h"

namespace gregorian {

enum class SessionEnd {
  // After the stop message.
  Completed,
  // After a fatal error: what was reported so far is kept, and nothing may
  // hide the failure (a report that fails here is not reported).
  Failed,
};

class Reporter {
 public:
  virtual ~Reporter() = default;

  // Opens what the report writes besides the console and the log, through
  // files only. A failure here ends the run like any other.
  virtual void start(ReportFiles& files) { (void)files; }
  // Before every read of an answer: whatever was reported is on disk while
  // the program waits.
  virtual void flush() {}
  // The report log has been created under name, as typed.
  virtual void logOpened(std::string_view name) { (void)name; }
  // Every byte written to the report log, as it is written.
  virtual void logText(std::string_view bytes) { (void)bytes; }
  virtual void finish(SessionEnd end) { (void)end; }

  // A computed design: its typed values and its dimensions.
  virtual void design(const GregorianDesign& design) { (void)design; }

  virtual void beginMachiningTable(const SteppedRange& diameters) { (void)diameters; }
  virtual void machiningRow(const MachiningRow& row) { (void)row; }
  virtual void endMachiningTable() {}

  // The aperture of the design has been tabulated; feeds follow.
  virtual void apertureTabulated(const ApertureDistribution& aperture) { (void)aperture; }
  // A feed applied to the aperture, with its losses, and its accurate budget
  // when the session reports one (--budget).
  virtual void feedApplied(const ApertureDistribution& aperture,
                           const std::optional<FeedBudget>& budget) {
    (void)aperture;
    (void)budget;
  }
  // With the accurate budget, after feedApplied: the feed's accurate far
  // field, for the pattern tables that follow (nullptr where it has none).
  virtual void accuratePattern(std::shared_ptr<const AccuratePattern> pattern) {
    (void)pattern;
  }

  // A U-space table, whole at its start (its range and the peak it is
  // referred to), then row by row as the log receives them: a failure in
  // the middle leaves each report with the rows the log has.
  virtual void beginUSpaceTable(const USpaceTable& table) { (void)table; }
  virtual void uSpaceRow(const PatternRow& row) { (void)row; }
  virtual void endUSpaceTable() {}

  // The directivity block, and the accurate gain and beam at its frequency
  // when the session reports them (--budget).
  virtual void directivity(const Directivity& directivity,
                           const std::optional<BeamFigures>& beam) {
    (void)directivity;
    (void)beam;
  }
  // The table carries its directivity, frequency and unit.
  virtual void beginAngularTable(const AngularPattern& pattern) { (void)pattern; }
  virtual void angularRow(const PatternRow& row) { (void)row; }
  virtual void endAngularTable() {}
  // The antenna by physical optics at the angular table's frequency, after
  // the table (--po): its figures, NaN where refused, and its warnings.
  virtual void physicalOptics(const PoResult& po) { (void)po; }

  virtual void beginSweep(const SweepRequest& request) { (void)request; }
  virtual void sweepRow(const SweepRow& row) { (void)row; }
  virtual void endSweep() {}

  // An export file written complete under its name.
  virtual void exportWritten(const ExportSummary& summary) { (void)summary; }
};

// A computed U-space table to report, its rows in order.
inline void reportUSpaceTable(Reporter& report, const USpaceTable& table) {
  report.beginUSpaceTable(table);
  for (std::int32_t i = 0; i < table.rows(); ++i) report.uSpaceRow(table.row(i));
  report.endUSpaceTable();
}

}  // namespace gregorian
