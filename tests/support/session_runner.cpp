/*
 * Runs the dialog inside the test process, with a stream buffer standing in for the keyboard.
 * runSession empties a scratch folder and feeds the typed lines through ScriptBuffer. Each time
 * the dialog needs a new line, ScriptBuffer snapshots the console and the log on disk. runSession
 * then gathers the exit status, both streams, the final log and those snapshots. runArguments
 * instead runs the whole program on its arguments with in-memory streams. ScratchFolder owns a
 * unique temporary folder from construction to destruction.
 */
#include "support/session_runner.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <streambuf>
#include <system_error>
#include <utility>

#include "cli/program.h"
#include "dialog/dialog.h"

namespace gregorian {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() {
  std::string pattern = (fs::temp_directory_path() / "gregorian-dialog-XXXXXX").string();
  // mkdtemp fills in the XXXXXX in place, so the buffer must be writable; no folder, no test,
  // hence abort.
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

void ScratchFolder::empty() const {
  // Entries go but the folder stays, so path_ remains valid for the next session.
  for (const auto& entry : fs::directory_iterator(path_)) fs::remove_all(entry.path());
}

std::string readFile(const fs::path& path) {
  // A missing file fails to open and the iterators compare equal at once, giving an empty string.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in),
                     std::istreambuf_iterator<char>());
}

namespace {

// Hands the typed lines to the program one at a time (input ends after
// `limit` lines) and notes, each time the program asks for the next line,
// what the console shows and what the report log holds on disk: the state in
// which a user would find the run while it waits there.
class ScriptBuffer : public std::streambuf {
 public:
  // lines and console are held by reference and must outlive the buffer; runSession keeps both in
  // scope.
  ScriptBuffer(const std::vector<std::string>& lines, std::size_t limit,
               const std::ostringstream& console, fs::path logPath,
               std::function<void(std::size_t)> atWait)
      : lines_(lines),
        limit_(limit),
        console_(console),
        logPath_(std::move(logPath)),
        atWait_(std::move(atWait)) {}

  std::vector<std::string> consoleAtWait;
  std::vector<std::string> logAtWait;

 protected:
  int_type underflow() override {
    // Characters of the current line remain, so no new line is awaited yet.
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    // A snapshot is taken only the first time line next_ is asked for: once input has ended,
    // further calls leave next_ in place while the vectors have grown past it, and nothing more is
    // added.
    if (consoleAtWait.size() == next_) {
      consoleAtWait.push_back(console_.str());
      logAtWait.push_back(readFile(logPath_));
      // atWait runs after the snapshot, so what it changes shows only in later snapshots.
      if (atWait_) atWait_(next_);
    }
    // With limit kAll, the number of lines ends the input.
    if (next_ >= limit_ || next_ >= lines_.size()) return traits_type::eof();
    // The newline ends the line for line-based reads; current_ owns the characters the get area
    // points into until the next underflow.
    current_ = lines_[next_++] + "\n";
    setg(current_.data(), current_.data(), current_.data() + current_.size());
    return traits_type::to_int_type(*gptr());
  }

 private:
  const std::vector<std::string>& lines_;
  std::size_t limit_;
  const std::ostringstream& console_;
  fs::path logPath_;
  std::function<void(std::size_t)> atWait_;
  std::size_t next_ = 0;
  std::string current_;
};

}  // namespace

ProgramRun runArguments(const std::vector<std::string>& arguments,
                        const std::string& input, const DialogOptions& streams) {
  // The pointers borrow the argument strings, which stay alive through the call.
  std::vector<const char*> pointers;
  for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  const int status = runProgram(pointers, in, out, err, streams);
  return {status, out.str(), err.str()};
}

SessionRun runSession(const std::vector<std::string>& lines, const ScratchFolder& folder,
                      const SessionSetup& setup) {
  // Emptied first, so nothing an earlier session left counts as this session's log or exports.
  folder.empty();
  std::string logName = setup.logName;
  // The log is named by the first typed line unless the setup names it.
  if (logName.empty() && !lines.empty()) logName = lines[0];
  const fs::path logPath = folder.path() / logName;
  std::ostringstream out;
  std::ostringstream err;
  ScriptBuffer script(lines, setup.limit, out, logPath, setup.atWait);
  std::istream in(&script);
  SessionRun s;
  s.status = runDialog(in, out, err, folder.path(), setup.options);
  s.console = out.str();
  s.err = err.str();
  // Read after the dialog has returned, so this is the log as it stands at the end.
  s.log = readFile(logPath);
  s.consoleAtWait = script.consoleAtWait;
  s.logAtWait = script.logAtWait;
  return s;
}

SessionRun runSession(const std::vector<std::string>& lines, const ScratchFolder& folder,
                      std::size_t limit, std::string logName) {
  // Only the limit and the log name differ from a default setup.
  SessionSetup setup;
  setup.limit = limit;
  setup.logName = std::move(logName);
  return runSession(lines, folder, setup);
}

}  // namespace gregorian
