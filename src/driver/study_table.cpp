/*
 * Answers a table study with one line on err and exit status 2, leaving context and out unused.
 */
#include "driver/study_kinds.h"

namespace gregorian {

int runTableStudy(const StudyContext&, std::ostream&, std::ostream& err) {
  writeAccountLine(err, "gregorian: trade studies are not built yet");
  return 2;
}

}  // namespace gregorian
