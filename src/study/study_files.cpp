/*
 * Checks a study against the filesystem before anything is written: each measured pattern file
 * must exist, be a regular file and pass the optional checker, and no output (the log or a surface
 * export) may be a file that has to be kept. The kept list starts from checks.protectedFiles and
 * gains the study file, each pattern file that is a regular file, and, once it has been checked
 * itself, the log. Files are matched by the identity identityOfPath gives, not by the name
 * written.
 */
#include "study/study_files.h"

#include <algorithm>
#include <map>
#include <optional>
#include <system_error>

#include "io/shown_text.h"

namespace gregorian {

namespace {

std::string quotedName(const std::string& name) { return "\"" + shownName(name) + "\""; }

std::optional<FileIdentity> identityOf(const std::filesystem::path& path) {
  FileIdentity identity;
  // When identityOfPath reports failure the path has no identity and is never matched.
  if (!identityOfPath(path, identity)) return std::nullopt;
  return identity;
}

}  // namespace

std::vector<StudyError> checkStudyFiles(const Study& study,
                                        const StudyFileChecks& checks) {
  std::vector<StudyError> errors;
  const auto refuse = [&](const Place& place, std::string what) {
    errors.push_back({place, where(study, place), std::move(what)});
  };
  std::vector<ProtectedFile> kept = checks.protectedFiles;
  // The study file is protected only when it has an identity.
  if (std::optional<FileIdentity> own = identityOf(checks.workDir / study.fileName)) {
    kept.push_back({*own, "the study file"});
  }

  // Each pattern file is checked once, however many feeds read it.
  std::map<std::string, std::string> patternFaults;
  for (const Design& design : study.designs) {
    for (const Feed& feed : design.feeds) {
      if (!feed.file) continue;
      const std::string& name = feed.file->value;
      // A name seen before reuses its cached fault, so the checker runs once per file.
      auto [known, fresh] = patternFaults.try_emplace(name);
      if (fresh) {
        const std::filesystem::path path = checks.workDir / name;
        std::error_code error;
        if (!std::filesystem::exists(path, error)) {
          known->second = "measured pattern file " + quotedName(name) + " not found";
        } else if (!std::filesystem::is_regular_file(path, error)) {
          known->second = "measured pattern file " + quotedName(name) + " is not a file";
        } else {
          if (checks.checkMeasuredPattern)
            known->second = checks.checkMeasuredPattern(path);
          // A regular pattern file is protected even when its checker reported a fault.
          if (std::optional<FileIdentity> identity = identityOf(path)) {
            kept.push_back({*identity, "a measured pattern file"});
          }
        }
      }
      if (!known->second.empty()) refuse(feed.file->place, known->second);
    }
  }

  const auto checkOutput = [&](const Text& name) {
    const std::optional<FileIdentity> identity = identityOf(checks.workDir / name.value);
    // An output path with no identity is passed over.
    if (!identity) return;
    const auto found =
        std::find_if(kept.begin(), kept.end(),
                     [&](const ProtectedFile& f) { return f.identity == *identity; });
    if (found != kept.end())
      refuse(name.place, quotedName(name.value) + " is " + found->what);
  };
  // The log is checked before it joins kept, so it does not match itself; the exports, checked
  // after, are refused when they are the log.
  checkOutput(study.log);
  const std::optional<FileIdentity> log = identityOf(checks.workDir / study.log.value);
  if (log) kept.push_back({*log, "the report log"});
  for (const Design& design : study.designs) {
    // Pointers to the four optional exports let one loop check each export that is present.
    for (const auto* exported :
         {&design.subTable, &design.subSpline, &design.mainTable, &design.mainSpline}) {
      if (exported->has_value()) checkOutput((*exported)->file);
    }
  }
  // Sorted by place so that messages follow the file's order, with overrides after it.
  std::stable_sort(
      errors.begin(), errors.end(),
      [](const StudyError& a, const StudyError& b) { return a.place < b.place; });
  return errors;
}

}  // namespace gregorian
