#pragma once
// Text files the program writes: the report log and the exports. Every
// failure to create, write or close one ends the run with a FatalError that
// names the file's role and name and gives the system's reason, at the write
// that failed.
//
// An export changes an earlier file of its name only when it is complete:
// it is written to a temporary file in the same folder and renamed over the
// name at the close. Where that cannot be done (the folder takes no new
// file), or would break what the user has (other hard links of the file,
// another user's ownership), the temporary is made in the system's temporary
// folder (TMPDIR) and copied into the file at the close, the ending signals
// held back meanwhile; a copy that fails midway keeps that temporary and
// names it. A fatal error, or SIGTERM, SIGINT, SIGHUP, SIGPIPE or SIGQUIT,
// leaves the earlier file as it was and removes the temporary.

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

namespace gregorian {

// A file's identity: the same file under any name.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

class OutputFile {
 public:
  enum class Mode {
    // Written from its start in place, as the run goes (the report log).
    InPlace,
    // Written to a temporary and renamed over the name when complete.
    ReplaceWhenComplete,
  };

  // role says what the file is in messages ("report log").
  explicit OutputFile(std::string role);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Creates the file at path (or its temporary); name is the name as typed,
  // shown in messages. Fatal when it cannot be created.
  void open(const std::filesystem::path& path, std::string name, Mode mode);
  // Writes to a descriptor the program was given (the console), which stays
  // open: the first write that fails is fatal with the system's reason,
  // where a standard stream would only note it and carry on.
  void openDescriptor(int fd, std::string name);

  std::ostream& stream();
  const std::string& name() const { return name_; }
  bool isOpen() const;

  // Pushes what is buffered to the file; fatal when a write failed.
  void flush();
  // Writes out the rest and closes the file; a file written to a temporary
  // then takes its name. Fatal when anything written was lost.
  void close();

  // Whether path still leads to the open file (not removed or replaced).
  bool stillAt(const std::filesystem::path& path) const;
  // The identity of the open file (of the temporary while one is written);
  // false when none is open.
  bool identity(FileIdentity& identity) const;

 private:
  class Buffer;
  [[noreturn]] void fail(const char* what, int error) const;
  // The steps of open and close.
  int openTemporary();
  int createTemporary(const std::filesystem::path& folder, int& error);
  int openTemporaryElsewhere();
  void checkNameFitsFolder(const std::filesystem::path& folder) const;
  int openInPlace() const;
  void copyIntoTarget();

  std::string role_;
  std::string name_;
  std::unique_ptr<Buffer> buffer_;
  std::unique_ptr<std::ostream> stream_;
  std::filesystem::path target_;     // the file the export replaces
  std::filesystem::path temporary_;  // empty when written in place
  int targetFd_ = -1;   // the target, while its content is copied in at close
  int slot_ = -1;       // of the temporary, for the signal handler
  bool given_ = false;  // a descriptor the program was given, left open
};

// While a line of standard error is left open (a progress bar redrawn in
// place), a signal that ends the program (see above) ends that line first.
void holdErrorLineOpen(bool open);

// The file a name leads to through symbolic links, whether it exists or not
// (a link to a missing file leads to that file's name).
std::filesystem::path linkTarget(const std::filesystem::path& path);

// The identity of an open file descriptor, or none.
bool identityOfDescriptor(int fd, FileIdentity& identity);
// The identity of the file a path leads to, or none.
bool identityOfPath(const std::filesystem::path& path, FileIdentity& identity);

}  // namespace gregorian
