#pragma once
// The session's one way of opening the files it writes besides the console:
// the report log, the exports and every file a report opens. It knows the
// files the session must keep (its input, its console's file, the log) and
// refuses to write over them.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "io/output_file.h"
#include "report/report_files.h"

namespace gregorian {

// The files the program was started with, when they are files.
struct StandardFiles {
  std::optional<FileIdentity> input;
  std::optional<FileIdentity> output;
};

class SessionFiles final : public ReportFiles {
 public:
  // Relative names are taken in workDir.
  SessionFiles(std::filesystem::path workDir, StandardFiles standard);

  // Why a typed name may not be used for the log or an export, as a layout
  // the dialog writes before asking again; nullptr when it may.
  const char* refusal(const std::string& name, bool isExport) const;

  // Creates the report log under its typed name, written in place as the
  // run goes.
  void openLog(OutputFile& log, const std::string& name);
  // Whether the log is still the file under its name.
  bool logStillThere(const OutputFile& log) const;

  // An export under its typed name, taking that name when committed.
  std::unique_ptr<ReportFile> createExport(const std::string& name);

  void createFolder(const std::filesystem::path& folder, std::string_view role) override;
  std::unique_ptr<ReportFile> create(const std::filesystem::path& path,
                                     std::string_view role) override;

 private:
  std::filesystem::path workDir_;
  StandardFiles standard_;
  std::filesystem::path logPath_;
  std::optional<FileIdentity> log_;
};

}  // namespace gregorian
