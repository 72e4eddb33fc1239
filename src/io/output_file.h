#pragma once
// Text files the program writes: the report log and the exports. Every
// failure to create, write or close one ends the run with a FatalError that
// names the file's role and name and gives the system's reason.

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <utility>

namespace gregorian {

// ": reason" for an errno value, or nothing when the library left no reason.
std::string systemReason(int error);

class OutputFile {
 public:
  // role says what the file is in messages ("report log").
  explicit OutputFile(std::string role) : role_(std::move(role)) {}
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Creates the file at path, or empties it when it exists; name is the name
  // as typed, for messages.
  void open(const std::filesystem::path& path, std::string name);

  std::ostream& stream() { return file_; }
  const std::string& name() const { return name_; }
  bool isOpen() const { return file_.is_open(); }

  // Pushes what is buffered to the file; fatal when a write failed.
  void flush();
  // Closes the file, fatal when anything written to it was lost.
  void close();

 private:
  [[noreturn]] void fail(int error) const;

  std::ofstream file_;
  std::string name_;
  std::string role_;
};

}  // namespace gregorian
