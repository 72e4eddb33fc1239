#include "study_runs/study_detail.h"

#include <algorithm>
#include <sstream>

#include "dialog/dialog.h"
#include "study/answer_lines.h"
#include "study_runs/row_evaluation.h"

namespace gregorian {

namespace {

// The dialog writes its log to a file; the text is taken as it is written
// and the file itself is this, which keeps nothing.
constexpr const char* kDiscardedLog = "/dev/null";

class LogText final : public Reporter {
 public:
  explicit LogText(std::string& text) : text_(text) {}
  void logText(std::string_view bytes) override { text_.append(bytes); }

 private:
  std::string& text_;
};

}  // namespace

void applyStudyBudget(const Study& study, bool budgetAsked, DialogOptions& options) {
  options.budgetInputs = studyBudgetInputs(study);
  options.outputs.budget = budgetAsked || options.budgetInputs.blockageDiameter ||
                           options.budgetInputs.surfaceRms;
}

bool dialogLogOf(const Study& one, std::ostream& err,
                 const std::optional<std::filesystem::path>& plotsFolder, bool budget,
                 std::string& logText) {
  Study shown = one;
  shown.log.value = kDiscardedLog;
  for (StudyDesign& design : shown.designs) {
    design.subTable.reset();
    design.subSpline.reset();
    design.mainTable.reset();
    design.mainSpline.reset();
    std::erase_if(design.feeds, [](const StudyFeed& feed) {
      return feed.model != FeedLawKind::Beamwidth || feed.phaseCentreOffset;
    });
  }
  const AnswerLines lines = answerLines(shown);
  // A feed without its parameters has no answers: nothing to show.
  if (!lines.refusal.empty()) return true;
  std::string answers;
  for (const std::string& line : lines.lines) answers += line + "\n";
  std::istringstream in(answers);
  std::ostringstream console;
  LogText capture(logText);
  DialogOptions options;
  options.outputs.plotsFolder = plotsFolder;
  applyStudyBudget(one, budget, options);
  options.moreReports.push_back(&capture);
  return runDialog(in, console, err, {}, options) == 0;
}

}  // namespace gregorian
