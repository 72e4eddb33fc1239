/*
 * Builds a study run's FilePlan through StudyPlanner, which declares the program's standard
 * streams, then the study file and each feed's measured pattern as reads, then the log, then what
 * the run's kind writes. Names the study gives are joined to its folder and shown at their place
 * in the study file. Names made from the study file's stem are shown against the file as given.
 * The same prefixes make the pictures' name rules here and the names the runs write.
 */
#include "study_runs/study_file_plan.h"

#include "io/shown_text.h"
#include "report/outputs.h"
#include "report/picture_names.h"

namespace gregorian {

namespace {

constexpr std::string_view kEfficiencyPrefix = "efficiency-design-";
constexpr std::string_view kCombinationPrefix = "combination-";
constexpr std::string_view kOptimumPrefix = "design-";

// prefix followed by digits and nothing else.
bool numberedName(std::string_view name, std::string_view prefix) {
  // An empty tail is refused: "combination-" alone is no numbered name, "combination-12" is, and
  // "combination-1a" fails the digit search.
  if (!name.starts_with(prefix) || name.size() == prefix.size()) return false;
  name.remove_prefix(prefix.size());
  return name.find_first_not_of("0123456789") == std::string_view::npos;
}

// Matches "efficiency-design-1-feed-2.svg"; only the prefix and the extension are checked, not
// what lies between them.
bool isEfficiencyPictureName(std::string_view name) {
  return name.starts_with(kEfficiencyPrefix) &&
         (name.ends_with(".svg") || name.ends_with(".csv"));
}

// The declarations of one study, its places shown as the user gave the
// study file.
class StudyPlanner {
 public:
  // shown_ holds only the file name and overrides as typed, so where() shows places as the user
  // gave the study.
  explicit StudyPlanner(const StudyContext& context) : context_(context) {
    shown_.fileName = context.command.file;
    shown_.overrides = context.command.overrides;
  }

  // Only the streams DialogOptions holds are declared: input as read, output and error as written,
  // so no result may take their place.
  void streams() {
    const DialogOptions& s = context_.streams;
    if (s.standardInput)
      plan_.add(PlannedStream{*s.standardInput, "program's input", "standard input"});
    if (s.standardOutput) {
      plan_.add(PlannedStream{*s.standardOutput, "program's output", "standard output",
                              FileUse::Write});
    }
    if (s.standardError) {
      plan_.add(PlannedStream{*s.standardError, "program's error output",
                              "standard error", FileUse::Write});
    }
  }

  // The study file is declared by its name as typed, not joined to the folder, while measured
  // patterns are taken in the folder.
  void inputs() {
    plan_.add(PlannedFile{context_.command.file,
                          context_.command.file,
                          "study file",
                          {},
                          false,
                          FileUse::Read});
    for (const StudyDesign& design : context_.study.designs) {
      for (const StudyFeed& feed : design.feeds) {
        if (feed.file) inStudy(*feed.file, "measured pattern", FileUse::Read);
      }
    }
  }

  // A name the study gives, taken in its folder.
  void inStudy(const Text& name, std::string role, FileUse use = FileUse::Write) {
    inStudy(name.value, name.place, std::move(role), use);
  }
  void inStudy(const std::string& name, const Place& place, std::string role,
               FileUse use = FileUse::Write) {
    plan_.add(PlannedFile{context_.folder / name, name, std::move(role),
                          where(shown_, place), true, use});
  }

  // A name made from the study file's: it was given there.
  void result(const std::string& name, std::string role) {
    plan_.add(PlannedFile{context_.folder / name, name, std::move(role),
                          shownName(context_.command.file), false, FileUse::Write});
  }

  // The named outputs of one file each (--json), as the options gave them.
  void outputFiles() {
    for (const OutputRow& output : outputRows()) {
      // Folder outputs such as --plots are left to pictures(), and outputs not given are skipped.
      if (output.name == nullptr || output.folder || !(context_.typed.*output.name))
        continue;
      const std::string typed = (context_.typed.*output.name)->string();
      plan_.add(PlannedFile{typed, typed, std::string(output.role),
                            std::string(output.option), false, FileUse::Write});
    }
  }

  // The pictures' folder, with what the run writes in it.
  void pictures(FileNameRule files, FileNameRule subfolders, bool madeFirst) {
    // The test reads outputs and the name comes from typed; contextOf fills both from the same
    // option, outputs made absolute.
    if (!context_.outputs.plotsFolder) return;
    PlannedFolder folder;
    folder.path = context_.typed.plotsFolder->string();
    folder.role = "pictures folder";
    folder.filesRole = "picture";
    folder.given = "--plots";
    folder.files = std::move(files);
    folder.subfolders = std::move(subfolders);
    // Files in any subfolder are held to the dialog's picture names, since a detail combination's
    // folder holds a dialog's pictures.
    folder.filesInSubfolders = isPictureFileName;
    folder.madeFirst = madeFirst;
    plan_.add(std::move(folder));
  }

  // Moves the plan out, so it is taken once.
  FilePlan take() { return std::move(plan_); }

 private:
  const StudyContext& context_;
  Study shown_;
  FilePlan plan_;
};

}  // namespace

FilePlan studyFilePlan(const StudyContext& context, StudyKind kind) {
  const Study& study = context.study;
  const ResultNames& names = context.names;
  StudyPlanner planner(context);
  planner.streams();
  planner.inputs();
  planner.inStudy(names.log, study.log.place, "report log");
  // Accepts no file name: an optimum's pictures lie only in its design-N subfolders.
  const auto none = [](std::string_view) { return false; };
  switch (kind) {
    case StudyKind::Dialog:
      for (const StudyDesign& design : study.designs) {
        for (const auto* exported : {&design.subTable, &design.subSpline,
                                     &design.mainTable, &design.mainSpline}) {
          if (exported->has_value()) planner.inStudy((*exported)->file, "export file");
        }
      }
      planner.outputFiles();
      // The session makes the folder before it opens its log.
      planner.pictures(isPictureFileName, {}, true);
      break;
    case StudyKind::Table:
      planner.result(names.table, "results table");
      planner.result(names.rows, "results file");
      // With detail, each combination's pictures go in combination-K; without it, the empty rule
      // expects no subfolder.
      planner.pictures(isEfficiencyPictureName,
                       study.detail ? FileNameRule([](std::string_view name) {
                         return numberedName(name, kCombinationPrefix);
                       })
                                    : FileNameRule(),
                       false);
      break;
    case StudyKind::Optimum:
      planner.result(names.optimum, "optimum's file");
      planner.pictures(
          none, [](std::string_view name) { return numberedName(name, kOptimumPrefix); },
          false);
      break;
  }
  return planner.take();
}

// Callers count from 1: (1, 2) gives "efficiency-design-1-feed-2".
std::string efficiencyPictureStem(std::size_t design, std::size_t feed) {
  return std::string(kEfficiencyPrefix) + std::to_string(design) + "-feed-" +
         std::to_string(feed);
}

std::string combinationFolderName(std::uint64_t combination) {
  return std::string(kCombinationPrefix) + std::to_string(combination);
}

std::string optimumFolderName(std::size_t design) {
  return std::string(kOptimumPrefix) + std::to_string(design);
}

}  // namespace gregorian
