#pragma once
// The session's one way of opening the files it writes besides the console:
// the report log, the exports and every file a report opens. It knows the
// files the session must keep (its input, its console's and its warnings'
// files, the log, the exports written so far) and the names the reports will
// write, and lets none of the latter be one of the former.

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/output_file.h"
#include "io/report_files.h"

namespace gregorian {

// The files the program was started with, when they are files.
struct StandardFiles {
  std::optional<FileIdentity> input;
  std::optional<FileIdentity> output;
  std::optional<FileIdentity> error;
};

class SessionFiles final : public ReportFiles {
 public:
  // Relative names are taken in workDir.
  SessionFiles(std::filesystem::path workDir, StandardFiles standard);

  // Why a typed name may not be used for the log or an export ("that file is
  // the report log"); empty when it may.
  std::string refusal(const std::string& name, bool isExport) const;

  // Creates the report log under its typed name, written in place as the
  // run goes.
  void openLog(OutputFile& log, const std::string& name);
  // Whether the log is still the file under its name.
  bool logStillThere(const OutputFile& log) const;

  // An export under its typed name, taking that name when committed; from
  // then on it is a file the session keeps.
  std::unique_ptr<ReportFile> createExport(const std::string& name);

  void createFolder(const std::filesystem::path& folder, std::string_view role) override;
  void reserveNames(const std::filesystem::path& folder, NameRule names,
                    std::string_view writer) override;
  // Fatal when another report would write the same file, whichever of the
  // two declares itself first.
  void reserveFile(const std::filesystem::path& file, std::string_view writer) override;
  // Fatal, naming both files, when path leads to a file the session keeps.
  std::unique_ptr<ReportFile> create(const std::filesystem::path& path,
                                     std::string_view role) override;

 private:
  // A file the session keeps, and how a message names it ("the report log
  // (report.log)").
  struct KeptFile {
    FileIdentity identity;
    std::string named;
  };
  // The names one report will write in one folder.
  struct Reserved {
    std::filesystem::path folder;
    NameRule names;
    std::string writer;
    // The one file of a report that writes only one (reserveFile).
    std::filesystem::path file;
  };

  void keep(const std::filesystem::path& path, std::string named);
  const KeptFile* keptFile(const FileIdentity& identity) const;
  const Reserved* reservedFor(const std::filesystem::path& path) const;
  void refuseStandardFilesIn(const Reserved& reserved) const;

  std::filesystem::path workDir_;
  StandardFiles standard_;
  std::filesystem::path logPath_;
  std::optional<FileIdentity> log_;
  std::vector<KeptFile> kept_;
  std::deque<Reserved> reserved_;
};

}  // namespace gregorian
