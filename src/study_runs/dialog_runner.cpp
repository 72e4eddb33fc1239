#include "study_runs/dialog_runner.h"

#include <sstream>

#include "io/shown_text.h"
#include "study/answer_lines.h"
#include "study_runs/study_detail.h"

namespace gregorian {

namespace {

// What the dialog did, for the account: the designs it computed.
class DialogAccount final : public Reporter {
 public:
  void design(const GregorianDesign&) override { ++designs_; }

  int designs() const { return designs_; }

 private:
  int designs_ = 0;
};

std::string answerText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

}  // namespace

int runDialogStudy(const StudyContext& context, std::ostream& out, std::ostream& err) {
  std::istringstream answers(answerText(answerLines(context.study).lines));
  // The prompts and results of the console are the log's; only the account
  // is shown.
  std::ostringstream console;
  DialogAccount account;
  DialogOptions dialog;
  dialog.standardInput = context.streams.standardInput;
  dialog.standardOutput = context.streams.standardOutput;
  dialog.standardError = context.streams.standardError;
  dialog.outputs = context.outputs;
  applyStudyBudget(context.study, context.outputs.budget, dialog);
  // The study's names passed its file plan: a name the dialog would still
  // refuse (a file made meanwhile) ends the run, since the next answer line
  // is no name.
  dialog.refusalEndsRun = true;
  dialog.moreReports.push_back(&account);
  const int status = runDialog(answers, console, err, context.folder, dialog);
  if (status != 0) return status;

  std::vector<std::string> wrote = context.plan.shownOutputs();
  if (context.outputs.plotsFolder) {
    wrote.push_back(shownName((*context.typed.plotsFolder / "index.html").string()));
  }
  writeAccountLine(out, "ran " + std::to_string(account.designs()) +
                            (account.designs() == 1 ? " design" : " designs") +
                            " through the dialog");
  writeWrote(out, wrote);
  return 0;
}

}  // namespace gregorian
