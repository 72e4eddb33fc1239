#pragma once
// The optional sections of a design pass, in the order the dialog offers
// them. Each reads what its signature shows and changes only what it takes
// by non-const reference.

#include "dialog/session.h"
#include "dialog_method/aperture.h"
#include "feeds/feed_model.h"
#include "geometry/design.h"
#include "report/reporter.h"

namespace gregorian {

// How the session turns typed feeds into models, and whether it reports
// their accurate budget besides the dialog's losses and physical optics
// after each angular pattern.
struct FeedSetup {
  FeedLaw law;
  bool budget = false;
  BudgetInputs inputs;
  bool po = false;
};

// The machining table of the subreflector, behind its question.
void runMachiningSection(Asker& ask, Reporter& report,
                         const SubreflectorProfile& profile);

// The four surface exports, each behind its question.
void runExportSections(Session& session, const DesignedAntenna& antenna);

// The aperture of the design, then feeds while the user asks for them, each
// with its U-space and angular patterns. aperture is left holding the last
// feed applied.
void runApertureSection(Asker& ask, Reporter& report, const FeedSetup& feeds,
                        const GregorianDesign& design, ApertureDistribution& aperture);

// The loss sweep, behind its question. aperture is left holding the feed of
// the sweep's last row.
void runSweepSection(Asker& ask, Reporter& report, const FeedSetup& feeds,
                     float feedHalfAngle, ApertureDistribution& aperture);

}  // namespace gregorian
