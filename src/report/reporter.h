#pragma once
// The one interface through which the dialog reports its results. The
// dialog does not know how many outputs stand behind it: the text report to
// the console and the log is one implementation, pictures would be another.
// Long tables arrive row by row between a begin and an end.

#include "export/surface.h"
#include "geometry/design.h"
#include "geometry/profile.h"
#include "geometry/range.h"
#include "illumination/aperture.h"
#include "illumination/sweep.h"
#include "pattern/angular.h"
#include "pattern/uspace.h"

namespace gregorian {

class Reporter {
 public:
  virtual ~Reporter() = default;

  // A computed design: its typed values and its dimensions.
  virtual void design(const GregorianDesign& design) = 0;

  virtual void beginMachiningTable(const SteppedRange& diameters) = 0;
  virtual void machiningRow(const MachiningRow& row) = 0;
  virtual void endMachiningTable() = 0;

  // The aperture of the design has been tabulated; feeds follow.
  virtual void apertureTabulated(const ApertureDistribution& aperture) = 0;
  // A feed applied to the aperture, with its losses.
  virtual void feedApplied(const ApertureDistribution& aperture) = 0;

  virtual void uSpaceTable(const USpaceTable& table) = 0;

  virtual void directivity(const Directivity& directivity) = 0;
  virtual void beginAngularTable(const AngularPattern& pattern) = 0;
  virtual void angularRow(const PatternRow& row) = 0;
  virtual void endAngularTable() = 0;

  virtual void beginSweep(const SweepRequest& request) = 0;
  virtual void sweepRow(const SweepRow& row) = 0;
  virtual void endSweep() = 0;

  // An export file written complete under its name.
  virtual void exportWritten(const ExportSummary& summary) = 0;
};

}  // namespace gregorian
