#pragma once
// Whole dialog sessions run inside a test: a scratch folder per session, the
// typed lines handed over one at a time, and what the console and the report
// log held while the program waited for each of them.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dialog/dialog.h"

namespace gregorian {

// A folder of its own for every session, removed afterwards.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Removes everything the last session left in the folder.
  void empty() const;

 private:
  std::filesystem::path path_;
};

// The whole content of a file; empty when it does not exist.
std::string readFile(const std::filesystem::path& path);

// The whole program run on its arguments, as main runs it, with input and
// its console and standard error in memory.
struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
};
ProgramRun runArguments(const std::vector<std::string>& arguments,
                        const std::string& input = "", const DialogOptions& streams = {});

struct SessionRun {
  int status = -1;
  std::string console;
  std::string err;
  std::string log;
  std::vector<std::string> consoleAtWait;  // [k]: while line k was awaited
  std::vector<std::string> logAtWait;
};

// No limit on the number of lines handed over.
inline constexpr std::size_t kAll = static_cast<std::size_t>(-1);

// How a session is run besides its typed lines.
struct SessionSetup {
  // Input ends after this many lines.
  std::size_t limit = kAll;
  // The report log whose contents are collected (the first typed line when
  // empty).
  std::string logName;
  DialogOptions options;
  // Runs while the program waits for line k, before the line is handed over.
  std::function<void(std::size_t k)> atWait;
};

// Runs one whole session in an emptied folder.
SessionRun runSession(const std::vector<std::string>& lines, const ScratchFolder& folder,
                      const SessionSetup& setup);
SessionRun runSession(const std::vector<std::string>& lines, const ScratchFolder& folder,
                      std::size_t limit = kAll, std::string logName = "");

}  // namespace gregorian
