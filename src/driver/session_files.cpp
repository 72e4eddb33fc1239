/*
 * Opens every file the session writes apart from the console, with names taken relative to a
 * working folder, and decides which typed names to refuse. openLog records the log's path and,
 * when it can be taken, its file identity. refusal compares an existing file's identity with
 * standard input, standard output and that log. Exports and report files are wrapped as
 * CompleteFile, whose content reaches its name only on commit.
 */
#include "driver/session_files.h"

#include <system_error>
#include <utility>

#include "io/fatal_error.h"
#include "io/shown_text.h"

namespace gregorian {

namespace {

// A file whose content takes its name only when complete.
class CompleteFile final : public ReportFile {
 public:
  CompleteFile(const std::filesystem::path& path, std::string name, std::string role)
      : file_(std::move(role)) {
    file_.open(path, std::move(name), OutputFile::Mode::ReplaceWhenComplete);
  }

  std::ostream& stream() override { return file_.stream(); }
  void flush() override { file_.flush(); }
  // Committing closes the OutputFile, and with ReplaceWhenComplete that close is what gives the
  // content its name.
  void commit() override { file_.close(); }

 private:
  OutputFile file_;
};

}  // namespace

SessionFiles::SessionFiles(std::filesystem::path workDir, StandardFiles standard)
    : workDir_(std::move(workDir)), standard_(standard) {}

const char* SessionFiles::refusal(const std::string& name, bool isExport) const {
  if (name.find('\0') != std::string::npos) {
    return "' A file name cannot hold a NUL character; choose another name.'";
  }
  FileIdentity identity;
  if (!identityOfPath(workDir_ / name, identity)) return nullptr;
  if (standard_.input && identity == *standard_.input) {
    return "' That file is the program''s input; choose another name.'";
  }
  if (standard_.output && identity == *standard_.output) {
    return "' That file is the program''s output; choose another name.'";
  }
  // Rewriting the open report log from its start would destroy the results
  // it holds.
  if (isExport && log_ && identity == *log_) {
    return "' That file is the report log; choose another name.'";
  }
  return nullptr;
}

void SessionFiles::openLog(OutputFile& log, const std::string& name) {
  logPath_ = workDir_ / name;
  log.open(logPath_, name, OutputFile::Mode::InPlace);
  // The previous identity is cleared first, so a log whose identity cannot be taken leaves none,
  // and exports are then checked against no log at all.
  log_.reset();
  FileIdentity identity;
  if (log.identity(identity)) log_ = identity;
}

bool SessionFiles::logStillThere(const OutputFile& log) const {
  return log.stillAt(logPath_);
}

std::unique_ptr<ReportFile> SessionFiles::createExport(const std::string& name) {
  return std::make_unique<CompleteFile>(workDir_ / name, name, "export file");
}

void SessionFiles::createFolder(const std::filesystem::path& folder,
                                std::string_view role) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // is_directory is checked as well as the error code, so a path left as something other than a
  // folder is fatal even when no error was reported.
  if (error || !std::filesystem::is_directory(folder)) {
    throw FatalError("cannot create the " + std::string(role) + " (" +
                     shownName(folder.string()) + ")" +
                     (error ? ": " + error.message() : ": Not a directory"));
  }
}

std::unique_ptr<ReportFile> SessionFiles::create(const std::filesystem::path& path,
                                                 std::string_view role) {
  // The full path string serves as the shown name here, while createExport shows the name as
  // typed.
  return std::make_unique<CompleteFile>(path, path.string(), std::string(role));
}

}  // namespace gregorian
