/*
 * Answers an optimum study with one line on err and exit status 2, leaving context and out unused.
 */
#include "driver/study_kinds.h"

namespace gregorian {

int runOptimumStudy(const StudyContext&, std::ostream&, std::ostream& err) {
  writeAccountLine(err, "gregorian: optimum studies are not built yet");
  return 2;
}

}  // namespace gregorian
