#pragma once
// The one way a report opens a file of its own. The session hands it out:
// in a run it gives files that take their name only when complete and that
// never replace a file the session must keep; in a test it can give streams
// in memory, so that a report is checked without a folder.

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace gregorian {

class ReportFile {
 public:
  virtual ~ReportFile() = default;

  virtual std::ostream& stream() = 0;
  // Pushes what is written so far towards the disk, for a file that stays
  // open while the program waits for an answer.
  virtual void flush() = 0;
  // The content is complete: the file takes its name. A file dropped without
  // a commit leaves what stood under its name as it was.
  virtual void commit() = 0;
};

// Whether a report writes a file of this name (the last part of a path).
using NameRule = std::function<bool(std::string_view fileName)>;

class ReportFiles {
 public:
  virtual ~ReportFiles() = default;

  // The folder, created with its parents when missing; role says what it is
  // in messages ("pictures folder").
  virtual void createFolder(const std::filesystem::path& folder,
                            std::string_view role) = 0;
  // The names the report will write in folder, declared at its start so that
  // no file the session keeps is ever one of them: the log and the exports
  // are refused under them, and a standard stream that already is one ends
  // the run before it begins. writer names the report in messages
  // ("pictures").
  virtual void reserveNames(const std::filesystem::path& folder, NameRule names,
                            std::string_view writer) = 0;
  // The one name a report will write (the results file): as reserveNames,
  // and no other report may write it either.
  virtual void reserveFile(const std::filesystem::path& file, std::string_view writer) {
    reserveNames(
        file.parent_path().empty() ? "." : file.parent_path(),
        [name = file.filename().string()](std::string_view taken) {
          return taken == name;
        },
        writer);
  }
  // A file to be written whole under path; role says what it is in messages
  // ("picture file"). A file that cannot be created, or that would replace
  // one the session must keep, ends the run with a fatal error.
  virtual std::unique_ptr<ReportFile> create(const std::filesystem::path& path,
                                             std::string_view role) = 0;
};

}  // namespace gregorian
