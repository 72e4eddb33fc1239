#include "io/session_files.h"

#include <functional>
#include <system_error>
#include <utility>

#include "io/fatal_error.h"
#include "io/shown_text.h"

namespace gregorian {

namespace fs = std::filesystem;

namespace {

// A file whose content takes its name only when complete.
class CompleteFile final : public ReportFile {
 public:
  CompleteFile(const fs::path& path, std::string name, std::string role,
               std::function<void()> committed = {})
      : file_(std::move(role)), committed_(std::move(committed)) {
    file_.open(path, std::move(name), OutputFile::Mode::ReplaceWhenComplete);
  }

  std::ostream& stream() override { return file_.stream(); }
  void flush() override { file_.flush(); }
  void commit() override {
    file_.close();
    if (committed_) committed_();
  }

 private:
  OutputFile file_;
  std::function<void()> committed_;
};

// Whether two names lead to the same file: by identity when either exists,
// else as the same name in the same folder.
bool samePlace(const fs::path& a, const fs::path& b) {
  FileIdentity first;
  FileIdentity second;
  const bool firstExists = identityOfPath(a, first);
  const bool secondExists = identityOfPath(b, second);
  if (firstExists || secondExists) return firstExists && secondExists && first == second;
  const fs::path folderA = a.parent_path().empty() ? "." : a.parent_path();
  const fs::path folderB = b.parent_path().empty() ? "." : b.parent_path();
  return a.filename() == b.filename() && identityOfPath(folderA, first) &&
         identityOfPath(folderB, second) && first == second;
}

// Calls visit with every name in folder that the rule gives, until it
// returns true; a folder that cannot be read has none.
template <typename Visit>
bool anyNameIn(const fs::path& folder, const NameRule& names, Visit visit) {
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    if (names(entry->path().filename().string()) && visit(entry->path())) return true;
  }
  return false;
}

}  // namespace

SessionFiles::SessionFiles(fs::path workDir, StandardFiles standard)
    : workDir_(std::move(workDir)), standard_(standard) {
  if (standard_.input)
    kept_.push_back({*standard_.input, "the program's input (standard input)"});
  if (standard_.output) {
    kept_.push_back({*standard_.output, "the program's output (standard output)"});
  }
  if (standard_.error) {
    kept_.push_back({*standard_.error, "the program's error output (standard error)"});
  }
}

std::string SessionFiles::refusal(const std::string& name, bool isExport) const {
  if (name.find('\0') != std::string::npos) {
    return "a file name cannot hold a NUL character";
  }
  const fs::path path = workDir_ / name;
  FileIdentity identity;
  if (identityOfPath(path, identity)) {
    if (standard_.input && identity == *standard_.input) {
      return "that file is the program's input";
    }
    if (standard_.output && identity == *standard_.output) {
      return "that file is the program's output";
    }
    if (standard_.error && identity == *standard_.error) {
      return "that file is the program's error output";
    }
    // Rewriting the open report log from its start would destroy the results
    // it holds.
    if (isExport && log_ && identity == *log_) return "that file is the report log";
  }
  if (const Reserved* reserved = reservedFor(path))
    return "the " + reserved->writer + " would replace that file";
  return {};
}

// A name leads to a file a report will write when it, or the file it links
// to, lies in the report's folder under one of its names, or when a name of
// the report's folder already leads to that same file.
const SessionFiles::Reserved* SessionFiles::reservedFor(const fs::path& path) const {
  const fs::path target = linkTarget(path);
  for (const Reserved& reserved : reserved_) {
    for (const fs::path& named : {path, target}) {
      if (reserved.names(named.filename().string()) &&
          samePlace(named.parent_path().empty() ? "." : named.parent_path(),
                    reserved.folder)) {
        return &reserved;
      }
    }
    if (anyNameIn(reserved.folder, reserved.names, [&](const fs::path& taken) {
          return samePlace(linkTarget(taken), target);
        })) {
      return &reserved;
    }
  }
  return nullptr;
}

void SessionFiles::openLog(OutputFile& log, const std::string& name) {
  logPath_ = workDir_ / name;
  log.open(logPath_, name, OutputFile::Mode::InPlace);
  log_.reset();
  FileIdentity identity;
  if (log.identity(identity)) {
    log_ = identity;
    kept_.push_back({identity, "the report log (" + shownName(name) + ")"});
  }
}

bool SessionFiles::logStillThere(const OutputFile& log) const {
  return log.stillAt(logPath_);
}

std::unique_ptr<ReportFile> SessionFiles::createExport(const std::string& name) {
  const fs::path path = workDir_ / name;
  return std::make_unique<CompleteFile>(path, name, "export file", [this, path, name] {
    keep(path, "the export file (" + shownName(name) + ")");
  });
}

void SessionFiles::keep(const fs::path& path, std::string named) {
  FileIdentity identity;
  if (identityOfPath(path, identity) && keptFile(identity) == nullptr) {
    kept_.push_back({identity, std::move(named)});
  }
}

const SessionFiles::KeptFile* SessionFiles::keptFile(const FileIdentity& identity) const {
  for (const KeptFile& kept : kept_) {
    if (kept.identity == identity) return &kept;
  }
  return nullptr;
}

void SessionFiles::createFolder(const fs::path& folder, std::string_view role) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (!error && fs::is_directory(folder)) return;
  std::string reason = error ? ": " + error.message() : ": Not a directory";
  // The system says only "File exists" of a link to a missing folder.
  for (fs::path at = folder; !at.empty(); at = at.parent_path()) {
    std::error_code ignored;
    if (fs::is_symlink(at, ignored) && !fs::exists(at, ignored)) {
      reason = ": " + (at == folder ? std::string("it") : shownName(at.string())) +
               " is a symbolic link to a missing folder";
      break;
    }
    if (at == at.parent_path()) break;
  }
  throw FatalError("cannot create the " + std::string(role) + " (" +
                   shownName(folder.string()) + ")" + reason);
}

void SessionFiles::reserveNames(const fs::path& folder, NameRule names,
                                std::string_view writer) {
  Reserved reserved{folder, std::move(names), std::string(writer), {}};
  refuseStandardFilesIn(reserved);
  // Two reports writing one file would leave only the last one's.
  for (const Reserved& earlier : reserved_) {
    if (earlier.file.empty()) continue;
    for (const fs::path& named : {earlier.file, linkTarget(earlier.file)}) {
      if (reserved.names(named.filename().string()) &&
          samePlace(named.parent_path().empty() ? "." : named.parent_path(), folder)) {
        throw FatalError("the " + earlier.writer + " (" +
                         shownName(earlier.file.string()) + ") is a file the " +
                         reserved.writer + " would replace");
      }
    }
  }
  reserved_.push_back(std::move(reserved));
}

void SessionFiles::reserveFile(const fs::path& file, std::string_view writer) {
  if (const Reserved* reserved = reservedFor(file)) {
    throw FatalError("the " + std::string(writer) + " (" + shownName(file.string()) +
                     ") is a file the " + reserved->writer + " would replace");
  }
  // Reserved as its folder's one name (reserveNames), then marked as a file.
  ReportFiles::reserveFile(file, writer);
  reserved_.back().file = file;
}

// The answers, the console or the warnings would be replaced in the middle
// of the run: better not to begin it.
void SessionFiles::refuseStandardFilesIn(const Reserved& reserved) const {
  const std::pair<const std::optional<FileIdentity>*, const char*> kStreams[] = {
      {&standard_.input, "standard input"},
      {&standard_.output, "standard output"},
      {&standard_.error, "standard error"},
  };
  anyNameIn(reserved.folder, reserved.names, [&](const fs::path& taken) {
    FileIdentity identity;
    if (!identityOfPath(taken, identity)) return false;
    for (const auto& [stream, label] : kStreams) {
      if (*stream && **stream == identity) {
        throw FatalError(std::string(label) + " is a file the " + reserved.writer +
                         " would replace (" + shownName(taken.string()) + ")");
      }
    }
    return false;
  });
}

std::unique_ptr<ReportFile> SessionFiles::create(const fs::path& path,
                                                 std::string_view role) {
  FileIdentity identity;
  if (identityOfPath(path, identity)) {
    if (const KeptFile* kept = keptFile(identity)) {
      throw FatalError("cannot write the " + std::string(role) + " (" +
                       shownName(path.string()) + "): that file is " + kept->named);
    }
  }
  return std::make_unique<CompleteFile>(path, path.string(), std::string(role));
}

}  // namespace gregorian
