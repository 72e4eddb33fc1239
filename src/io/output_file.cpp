#include "io/output_file.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "io/fatal_error.h"

namespace gregorian {

std::string systemReason(int error) {
  return error != 0 ? std::string(": ") + std::strerror(error) : std::string();
}

void OutputFile::open(const std::filesystem::path& path, std::string name) {
  name_ = std::move(name);
  errno = 0;
  file_.open(path, std::ios::out | std::ios::trunc);
  if (!file_.is_open()) {
    const int error = errno;
    throw FatalError("cannot create the " + role_ + " (" + name_ + ")" +
                     systemReason(error));
  }
}

void OutputFile::fail(int error) const {
  throw FatalError("cannot write the " + role_ + " (" + name_ + ")" +
                   systemReason(error));
}

void OutputFile::flush() {
  if (!file_.is_open()) return;
  errno = 0;
  file_.flush();
  if (!file_) fail(errno);
}

void OutputFile::close() {
  if (!file_.is_open()) return;
  errno = 0;
  file_.close();
  if (!file_) fail(errno);
}

}  // namespace gregorian
