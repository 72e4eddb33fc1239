#include "io/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <streambuf>
#include <utility>
#include <vector>

#include "io/fatal_error.h"
#include "io/shown_text.h"

namespace gregorian {

namespace {

// The signals that end the program while a temporary may exist: those that
// end a run at a prompt, a console reader that went away, and a quit. Each
// still ends the program, after the temporaries are removed.
constexpr std::array<int, 5> kEndingSignals = {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGQUIT};

// Temporaries that a signal must not leave behind. The handler only reads
// these fixed arrays, so it stays async-signal-safe. A session holds at most
// a few at once (an export, or a picture, its numbers and a results file).
constexpr int kTemporarySlots = 8;
std::array<char[PATH_MAX], kTemporarySlots> gTemporaries;
std::array<volatile std::sig_atomic_t, kTemporarySlots> gTemporaryInUse{};

// A line of standard error left open (a progress bar drawn in place).
volatile std::sig_atomic_t gErrorLineOpen = 0;

extern "C" void removeTemporariesAndDie(int signal) {
  for (int i = 0; i < kTemporarySlots; ++i) {
    if (gTemporaryInUse[i] != 0) unlink(gTemporaries[i]);
  }
  // The shell's prompt (or the terminal's ^C) then starts a line of its own.
  if (gErrorLineOpen != 0) {
    const ssize_t ignored = write(STDERR_FILENO, "\n", 1);
    (void)ignored;
  }
  // The process still ends by the signal it was sent.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// Installed once; a signal that was ignored when the program started (nohup,
// a console whose closed pipe is to give write errors) stays ignored.
void installCleanupHandlers() {
  static const bool installed = [] {
    for (const int signal : kEndingSignals) {
      struct sigaction current {};
      if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) {
        continue;
      }
      struct sigaction action {};
      action.sa_handler = removeTemporariesAndDie;
      sigemptyset(&action.sa_mask);
      sigaction(signal, &action, nullptr);
    }
    return true;
  }();
  (void)installed;
}

// A slot holding path, or -1 when none is free or the path is too long (the
// temporary then is removed only on the ordinary paths).
int registerTemporary(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  for (int i = 0; i < kTemporarySlots; ++i) {
    if (gTemporaryInUse[i] == 0) {
      std::memcpy(gTemporaries[i], path.c_str(), path.size() + 1);
      gTemporaryInUse[i] = 1;
      return i;
    }
  }
  return -1;
}

void forgetTemporary(int slot) {
  if (slot >= 0) gTemporaryInUse[slot] = 0;
}

// Holds back the ending signals for its lifetime.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (const int signal : kEndingSignals) sigaddset(&held, signal);
    sigprocmask(SIG_BLOCK, &held, &previous_);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

mode_t creationMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

FileIdentity identityOf(const struct stat& s) { return {s.st_dev, s.st_ino}; }

// The system's temporary folder: TMPDIR when set, as the user asked for it
// even when it is no folder (the temporary then cannot be made).
std::filesystem::path systemTemporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

// Copies the whole of from into to, which is emptied first (freeing its
// blocks for the copy on a full disc); 0, or the errno of the first failure.
int copyWhole(int from, int to) {
  if (ftruncate(to, 0) != 0 || lseek(to, 0, SEEK_SET) != 0 ||
      lseek(from, 0, SEEK_SET) != 0) {
    return errno;
  }
  std::array<char, 1 << 16> chunk;
  for (;;) {
    const ssize_t got = ::read(from, chunk.data(), chunk.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) return 0;
    for (ssize_t done = 0; done < got;) {
      const ssize_t written =
          ::write(to, chunk.data() + done, static_cast<std::size_t>(got - done));
      if (written < 0 && errno == EINTR) continue;
      if (written < 0) return errno;
      done += written;
    }
  }
}

}  // namespace

// Writes through a file descriptor. A failed write throws at once with the
// system's reason, so that a full disc in the middle of a table is reported
// as what it is; the stream rethrows it to the writer.
class OutputFile::Buffer : public std::streambuf {
 public:
  explicit Buffer(const OutputFile& owner) : owner_(owner), space_(kSize) {
    setp(space_.data(), space_.data() + space_.size());
  }

  // A descriptor not owned is never closed here.
  void attach(int fd, bool owned = true) {
    fd_ = fd;
    owned_ = owned;
    setp(space_.data(), space_.data() + space_.size());
  }
  int fd() const { return fd_; }

  // Writes out what is buffered; throws on failure.
  void drain() {
    const char* next = pbase();
    while (next < pptr()) {
      const ssize_t written = ::write(fd_, next, static_cast<std::size_t>(pptr() - next));
      if (written < 0) {
        if (errno == EINTR) continue;
        const int error = errno;
        setp(space_.data(), space_.data() + space_.size());
        owner_.fail("write", error);
      }
      next += written;
    }
    setp(space_.data(), space_.data() + space_.size());
  }

  // Closes the descriptor; throws when the system reports a lost write.
  void closeFd() {
    const int fd = std::exchange(fd_, -1);
    if (fd >= 0 && owned_ && ::close(fd) != 0 && errno != EINTR) {
      owner_.fail("write", errno);
    }
  }

  // Closes the descriptor without writing what is buffered.
  void abandon() {
    setp(space_.data(), space_.data() + space_.size());
    const int fd = std::exchange(fd_, -1);
    if (fd >= 0 && owned_) ::close(fd);
  }

  // Writes out what is buffered, as far as it goes.
  void drainQuietly() noexcept {
    try {
      drain();
    } catch (const std::exception&) {
    }
  }

  ~Buffer() override { abandon(); }

 protected:
  int_type overflow(int_type c) override {
    drain();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }

  int sync() override {
    drain();
    return 0;
  }

 private:
  static constexpr std::size_t kSize = 1 << 16;
  const OutputFile& owner_;
  std::vector<char> space_;
  int fd_ = -1;
  bool owned_ = true;
};

OutputFile::OutputFile(std::string role)
    : role_(std::move(role)),
      buffer_(std::make_unique<Buffer>(*this)),
      stream_(std::make_unique<std::ostream>(buffer_.get())) {
  // The buffer's exception reaches the writer instead of a silent bad bit.
  stream_->exceptions(std::ios::badbit);
}

OutputFile::~OutputFile() {
  // A descriptor the program was given keeps what was written to it.
  if (given_ && isOpen()) buffer_->drainQuietly();
  if (targetFd_ >= 0) ::close(targetFd_);
  if (!temporary_.empty()) {
    buffer_->abandon();
    unlink(temporary_.c_str());
  }
  forgetTemporary(slot_);
}

std::ostream& OutputFile::stream() { return *stream_; }

bool OutputFile::isOpen() const { return buffer_ && buffer_->fd() >= 0; }

void OutputFile::fail(const char* what, int error) const {
  throw FatalError(std::string("cannot ") + what + " the " + role_ + " (" +
                   shownName(name_) + ")" + systemReason(error));
}

void OutputFile::open(const std::filesystem::path& path, std::string name, Mode mode) {
  name_ = std::move(name);
  given_ = false;
  target_ = path;
  temporary_.clear();
  int fd = -1;
  if (mode == Mode::ReplaceWhenComplete) {
    target_ = linkTarget(path);
    // A loop of links: the system names it.
    std::error_code ignored;
    if (std::filesystem::is_symlink(target_, ignored)) fail("create", ELOOP);
    fd = openTemporary();
  }
  if (fd < 0) fd = openInPlace();
  buffer_->attach(fd);
  stream_->clear();
}

void OutputFile::openDescriptor(int fd, std::string name) {
  name_ = std::move(name);
  given_ = true;
  target_.clear();
  temporary_.clear();
  buffer_->attach(fd, false);
  stream_->clear();
}

// The temporary the content is written to: beside the target, to be renamed
// over it, or elsewhere, to be copied into it. -1 when the target is written
// as it is.
int OutputFile::openTemporary() {
  struct stat existing {};
  const bool exists = ::stat(target_.c_str(), &existing) == 0;
  // Devices, FIFOs and the like are written as they are.
  if (exists && !S_ISREG(existing.st_mode)) return -1;
  std::filesystem::path folder = target_.parent_path();
  if (folder.empty()) folder = ".";
  checkNameFitsFolder(folder);
  installCleanupHandlers();
  // A new file renamed over the earlier one would leave its other names with
  // the old content, or take another user's file from them.
  const bool renameKeepsWhatIsThere =
      !exists || (existing.st_nlink == 1 && existing.st_uid == geteuid());
  if (renameKeepsWhatIsThere) {
    int error = 0;
    const int fd = createTemporary(folder, error);
    if (fd >= 0) {
      fchmod(fd, exists ? (existing.st_mode & 07777) : creationMode());
      return fd;
    }
    // A new file cannot be made where no temporary can.
    if (!exists) fail("create", error);
  }
  return openTemporaryElsewhere();
}

int OutputFile::createTemporary(const std::filesystem::path& folder, int& error) {
  std::string pattern = (folder / ".gregorian-XXXXXX").string();
  int fd = -1;
  {
    // A signal between creating the temporary and noting it for the handler
    // would leave it behind.
    const SignalsHeld held;
    fd = mkostemp(pattern.data(), O_CLOEXEC);
    error = errno;
    if (fd >= 0) slot_ = registerTemporary(pattern);
  }
  if (fd >= 0) temporary_ = pattern;
  return fd;
}

// The target is opened now, untouched, so that a file that cannot be written
// fails before its content is computed; without a temporary the run ends
// before the file is touched at all.
int OutputFile::openTemporaryElsewhere() {
  targetFd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
  if (targetFd_ < 0) fail("create", errno);
  const std::filesystem::path folder = systemTemporaryFolder();
  int error = 0;
  const int fd = createTemporary(folder, error);
  if (fd < 0) {
    ::close(std::exchange(targetFd_, -1));
    throw FatalError("cannot create a temporary for the " + role_ + " (" +
                     shownName(name_) + ") in " + shownText(folder.string(), PATH_MAX) +
                     systemReason(error));
  }
  return fd;
}

// The rename at the close must not be the first to find the name too long
// for its folder.
void OutputFile::checkNameFitsFolder(const std::filesystem::path& folder) const {
  const long nameMax = pathconf(folder.c_str(), _PC_NAME_MAX);
  if (target_.native().size() >= PATH_MAX ||
      (nameMax > 0 &&
       target_.filename().native().size() > static_cast<std::size_t>(nameMax))) {
    fail("create", ENAMETOOLONG);
  }
}

int OutputFile::openInPlace() const {
  const int fd = ::open(target_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) fail("create", errno);
  return fd;
}

void OutputFile::flush() {
  if (isOpen()) buffer_->drain();
}

void OutputFile::close() {
  if (!isOpen()) return;
  buffer_->drain();
  if (targetFd_ >= 0) {
    copyIntoTarget();
    return;
  }
  buffer_->closeFd();
  if (!temporary_.empty()) {
    const SignalsHeld held;
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) fail("write", errno);
    temporary_.clear();
    forgetTemporary(std::exchange(slot_, -1));
  }
}

// A copy that fails midway has already changed the file: the temporary then
// stays, named in the error, and holds the whole content.
void OutputFile::copyIntoTarget() {
  const int target = std::exchange(targetFd_, -1);
  std::string kept;
  int error = 0;
  {
    const SignalsHeld held;
    error = copyWhole(buffer_->fd(), target);
    if (::close(target) != 0 && error == 0 && errno != EINTR) error = errno;
    if (error == 0) unlink(temporary_.c_str());
    forgetTemporary(std::exchange(slot_, -1));
    kept = std::exchange(temporary_, {}).string();
  }
  buffer_->abandon();
  if (error != 0) {
    throw FatalError("cannot write the " + role_ + " (" + shownName(name_) + ")" +
                     systemReason(error) + "; its content is kept in " +
                     shownText(kept, PATH_MAX));
  }
}

bool OutputFile::stillAt(const std::filesystem::path& path) const {
  FileIdentity open;
  FileIdentity named;
  return isOpen() && identityOfDescriptor(buffer_->fd(), open) &&
         identityOfPath(path, named) && open == named;
}

bool OutputFile::identity(FileIdentity& identity) const {
  return isOpen() && identityOfDescriptor(buffer_->fd(), identity);
}

void holdErrorLineOpen(bool open) {
  if (open) installCleanupHandlers();
  gErrorLineOpen = open ? 1 : 0;
}

std::filesystem::path linkTarget(const std::filesystem::path& path) {
  std::filesystem::path at = path;
  // As many links as the system itself follows in one name.
  constexpr int kMaxLinks = 40;
  for (int i = 0; i < kMaxLinks; ++i) {
    std::error_code error;
    if (!std::filesystem::is_symlink(at, error)) return at;
    const std::filesystem::path next = std::filesystem::read_symlink(at, error);
    if (error) return at;
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  return at;
}

bool identityOfDescriptor(int fd, FileIdentity& identity) {
  struct stat s {};
  if (fstat(fd, &s) != 0) return false;
  identity = identityOf(s);
  return true;
}

bool identityOfPath(const std::filesystem::path& path, FileIdentity& identity) {
  struct stat s {};
  if (::stat(path.c_str(), &s) != 0) return false;
  identity = identityOf(s);
  return true;
}

}  // namespace gregorian
