#pragma once
// Every file a run reads and writes, declared before it computes anything:
// the files it reads, the files it writes, the folders a writer fills with
// files of known names (the pictures), and the files the program was started
// with (its standard streams). Two checks read the declarations:
// - clash: an output that is an input or another output, compared by
//   identity (device and inode, through links; a file still to be made by
//   the identity of the nearest folder that exists and the names below it),
//   refused with one line that names both files and where each was given;
// - uncreatable: an output whose folder is missing or is a file, or that is
//   a folder itself, found before the hours of work whose results it would
//   lose.
// The account of a run ("wrote ...") lists the declared outputs in the order
// they were declared.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/output_file.h"

namespace gregorian {

enum class FileUse { Read, Write };

struct PlannedFile {
  // The path the run opens, from the current folder; also how the account
  // shows it.
  std::filesystem::path path;
  // The name as the user gave it, for messages.
  std::string name;
  // What the file is, without an article: "report log".
  std::string role;
  // Where the name was given: "s.toml:3:7", "argument 2 (log=...)", "--json";
  // empty for the study file, named on the command line.
  std::string given;
  // Whether given is a place the user wrote the name at: a refusal stands
  // there rather than at the other file's place.
  bool placed = false;
  FileUse use = FileUse::Write;
};

// Whether a writer takes a file of this name (the last part of a path).
using FileNameRule = std::function<bool(std::string_view name)>;

// A folder a writer fills with files of known names: files in the folder
// itself, and files in subfolders of some names.
struct PlannedFolder {
  std::filesystem::path path;
  std::string role;       // "pictures folder"
  std::string filesRole;  // "picture": one of its files in messages
  std::string given;      // "--plots"
  FileNameRule files;
  FileNameRule subfolders;  // none when empty
  FileNameRule filesInSubfolders;
  // Made when the run starts, before any other output: a planned file may
  // lie in it while it does not exist yet.
  bool madeFirst = false;
};

// A file the program was started with: one of its standard streams. Two
// streams may be one file (2>&1).
struct PlannedStream {
  FileIdentity identity;
  std::string role;   // "program's input"
  std::string given;  // "standard input"
  FileUse use = FileUse::Read;
};

// Why a plan cannot run: the place to show first ("gregorian" when none)
// and what is wrong.
struct PlanRefusal {
  std::string given;
  std::string what;
  std::string line() const { return given + ": " + what; }
};

class FilePlan {
 public:
  void add(PlannedFile file) { files_.push_back(std::move(file)); }
  void add(PlannedFolder folder) { folders_.push_back(std::move(folder)); }
  void add(PlannedStream stream) { streams_.push_back(std::move(stream)); }

  // The first output that is an input or another output; none when every
  // file is one of its own.
  std::optional<PlanRefusal> clash() const;
  // The first output that cannot be created; none when each can.
  std::optional<PlanRefusal> uncreatable() const;

  const std::vector<PlannedFile>& files() const { return files_; }
  // The outputs as the account shows them, in the order declared.
  std::vector<std::string> shownOutputs() const;

 private:
  std::vector<PlannedFile> files_;
  std::vector<PlannedFolder> folders_;
  std::vector<PlannedStream> streams_;
};

}  // namespace gregorian
