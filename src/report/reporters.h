/*
 * Fans each Reporter call out to every added report, in the order they were added, so the dialog
 * sees one Reporter. It holds bare pointers and owns nothing, so each added report must outlive
 * the Reporters. Every call goes through the one template, each; only finish differs, for a failed
 * session.
 */
#pragma once
// Several reports of one session behind the one interface the dialog speaks
// to: each call goes to each of them, in the order they were added.

#include <exception>
#include <vector>

#include "report/reporter.h"

namespace gregorian {

class Reporters final : public Reporter {
 public:
  // Adding the same report twice makes it receive every call twice.
  void add(Reporter& reporter) { reporters_.push_back(&reporter); }

  void start(ReportFiles& files) override { each(&Reporter::start, files); }
  void flush() override { each(&Reporter::flush); }
  void logOpened(std::string_view name) override { each(&Reporter::logOpened, name); }
  void logText(std::string_view bytes) override { each(&Reporter::logText, bytes); }
  // After a failure every report is finished, whatever another one throws;
  // the failure that ended the run stays the one reported.
  void finish(SessionEnd end) override;

  void design(const GregorianDesign& d) override { each(&Reporter::design, d); }
  void beginMachiningTable(const SteppedRange& r) override {
    each(&Reporter::beginMachiningTable, r);
  }
  void machiningRow(const MachiningRow& row) override {
    each(&Reporter::machiningRow, row);
  }
  void endMachiningTable() override { each(&Reporter::endMachiningTable); }
  void apertureTabulated(const ApertureDistribution& a) override {
    each(&Reporter::apertureTabulated, a);
  }
  void feedApplied(const ApertureDistribution& a,
                   const std::optional<FeedBudget>& budget) override {
    each(&Reporter::feedApplied, a, budget);
  }
  void accuratePattern(std::shared_ptr<const AccuratePattern> pattern) override {
    each(&Reporter::accuratePattern, pattern);
  }
  void beginUSpaceTable(const USpaceTable& t) override {
    each(&Reporter::beginUSpaceTable, t);
  }
  void uSpaceRow(const PatternRow& row) override { each(&Reporter::uSpaceRow, row); }
  void endUSpaceTable() override { each(&Reporter::endUSpaceTable); }
  void directivity(const Directivity& d,
                   const std::optional<BeamFigures>& beam) override {
    each(&Reporter::directivity, d, beam);
  }
  void beginAngularTable(const AngularPattern& p) override {
    each(&Reporter::beginAngularTable, p);
  }
  void angularRow(const PatternRow& row) override { each(&Reporter::angularRow, row); }
  void endAngularTable() override { each(&Reporter::endAngularTable); }
  void physicalOptics(const PoResult& po) override {
    each(&Reporter::physicalOptics, po);
  }
  void beginSweep(const SweepRequest& r) override { each(&Reporter::beginSweep, r); }
  void sweepRow(const SweepRow& row) override { each(&Reporter::sweepRow, row); }
  void endSweep() override { each(&Reporter::endSweep); }
  void exportWritten(const ExportSummary& s) override {
    each(&Reporter::exportWritten, s);
  }

 private:
  // The arguments pass as lvalues, not forwarded, so none is moved from and every report sees the
  // same values; the shared_ptr of accuratePattern is copied into each call. A throw from one
  // report stops the loop, and the reports after it miss that call.
  template <typename Method, typename... Args>
  void each(Method method, Args&&... args) {
    for (Reporter* reporter : reporters_) (reporter->*method)(args...);
  }

  std::vector<Reporter*> reporters_;
};

inline void Reporters::finish(SessionEnd end) {
  // A completed session finishes through each, so a throw skips the later reports and propagates
  // to the caller.
  if (end == SessionEnd::Completed) {
    each(&Reporter::finish, end);
    return;
  }
  // A failed session tries every report. A std::exception is swallowed, so the failure that ended
  // the run stays the one reported; anything else thrown still propagates.
  for (Reporter* reporter : reporters_) {
    try {
      reporter->finish(end);
    } catch (const std::exception&) {
      // The first failure is the one reported.
    }
  }
}

}  // namespace gregorian
