#include "io/output_file.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "io/fatal_error.h"
#include "support/other_user.h"

namespace gregorian {
namespace output_file_test {

namespace fs = std::filesystem;

class OutputFileTest : public testing::Test {
 protected:
  OutputFileTest() {
    std::string pattern = (fs::temp_directory_path() / "gregorian-file-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    folder_ = pattern;
  }
  ~OutputFileTest() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  static std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in),
                       std::istreambuf_iterator<char>());
  }
  static void write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  // The names in the folder, temporaries included.
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      found.push_back(entry.path().filename().string());
    }
    std::sort(found.begin(), found.end());
    return found;
  }
  static mode_t modeOf(const fs::path& path) {
    struct stat s {};
    EXPECT_EQ(stat(path.c_str(), &s), 0);
    return s.st_mode & 07777;
  }

  fs::path folder_;
};

TEST_F(OutputFileTest, ReplacesTheEarlierFileOnlyWhenComplete) {
  const fs::path path = folder_ / "sub.tab";
  write(path, "earlier export\n");
  {
    OutputFile file("export file");
    file.open(path, "sub.tab", OutputFile::Mode::ReplaceWhenComplete);
    file.stream() << "new export\n";
    file.flush();
    // Written so far, and still under a temporary name.
    EXPECT_EQ(read(path), "earlier export\n");
    EXPECT_EQ(names().size(), 2u);
    file.close();
  }
  EXPECT_EQ(read(path), "new export\n");
  EXPECT_EQ(names(), std::vector<std::string>{"sub.tab"});
}

// A run that ends before the close (a fatal error unwinding the export)
// leaves the earlier file as it was and no temporary.
TEST_F(OutputFileTest, AnUnfinishedExportLeavesTheEarlierFile) {
  const fs::path path = folder_ / "main.champ";
  write(path, "earlier export\n");
  {
    OutputFile file("export file");
    file.open(path, "main.champ", OutputFile::Mode::ReplaceWhenComplete);
    file.stream() << std::string(200000, 'x');  // past the buffer: on disk
  }
  EXPECT_EQ(read(path), "earlier export\n");
  EXPECT_EQ(names(), std::vector<std::string>{"main.champ"});
}

TEST_F(OutputFileTest, KeepsThePermissionBitsOfTheEarlierFile) {
  const fs::path earlier = folder_ / "earlier.tab";
  write(earlier, "x");
  ASSERT_EQ(chmod(earlier.c_str(), 0640), 0);
  const fs::path fresh = folder_ / "fresh.tab";
  const mode_t mask = umask(022);
  for (const fs::path& path : {earlier, fresh}) {
    OutputFile file("export file");
    file.open(path, path.filename().string(), OutputFile::Mode::ReplaceWhenComplete);
    file.close();
  }
  umask(mask);
  EXPECT_EQ(modeOf(earlier), 0640u);
  EXPECT_EQ(modeOf(fresh), 0644u);  // 0666 less the umask
}

// A name that is a symbolic link writes the file it points to, also one
// that does not exist yet; the link stays.
TEST_F(OutputFileTest, ALinkNameWritesTheFileItPointsTo) {
  fs::create_directory(folder_ / "real");
  for (const bool dangling : {false, true}) {
    SCOPED_TRACE(dangling ? "dangling link" : "live link");
    const fs::path target = folder_ / "real" / "sub.tab";
    fs::remove(target);
    if (!dangling) write(target, "earlier\n");
    const fs::path link = folder_ / "link.tab";
    fs::remove(link);
    fs::create_symlink(target, link);
    OutputFile file("export file");
    file.open(link, "link.tab", OutputFile::Mode::ReplaceWhenComplete);
    file.stream() << "new\n";
    file.close();
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(read(target), "new\n");
  }
}

// A device is written as it is: no temporary beside it, and a failed write
// is reported at once with the system's reason.
TEST_F(OutputFileTest, DevicesAreWrittenDirectlyAndFailuresCarryTheReason) {
  OutputFile file("export file");
  file.open("/dev/full", "/dev/full", OutputFile::Mode::ReplaceWhenComplete);
  try {
    file.stream() << std::string(200000, 'x');
    FAIL() << "the write did not fail";
  } catch (const FatalError& failure) {
    EXPECT_STREQ(failure.what(),
                 "cannot write the export file (/dev/full): No space left on device");
  }
}

TEST_F(OutputFileTest, CreationFailuresNameTheFileAndTheReason) {
  for (const OutputFile::Mode mode :
       {OutputFile::Mode::InPlace, OutputFile::Mode::ReplaceWhenComplete}) {
    OutputFile file("report log");
    try {
      file.open(folder_ / "missing" / "r.log", "missing/r.log", mode);
      FAIL() << "created in a folder that does not exist";
    } catch (const FatalError& failure) {
      EXPECT_STREQ(
          failure.what(),
          "cannot create the report log (missing/r.log): No such file or directory");
    }
  }
}

TEST_F(OutputFileTest, NamesInMessagesAreEscapedAndShortened) {
  const std::string name = "\x1b[31mred\x01" + std::string(200, 'n');
  OutputFile file("export file");
  try {
    file.open(folder_ / "missing" / name, name, OutputFile::Mode::ReplaceWhenComplete);
    FAIL() << "created in a folder that does not exist";
  } catch (const FatalError& failure) {
    EXPECT_EQ(std::string(failure.what()),
              "cannot create the export file (\\x1b[31mred\\x01" + std::string(71, 'n') +
                  "...): No such file or directory");
  }
}

TEST_F(OutputFileTest, KnowsWhenItsNameNoLongerLeadsToIt) {
  const fs::path path = folder_ / "report.log";
  OutputFile file("report log");
  file.open(path, "report.log", OutputFile::Mode::InPlace);
  EXPECT_TRUE(file.stillAt(path));
  fs::rename(path, folder_ / "moved.log");
  write(path, "another file");
  EXPECT_FALSE(file.stillAt(path));
  fs::remove(path);
  EXPECT_FALSE(file.stillAt(path));
}

// Runs body in a child process and returns its raw wait status.
template <typename Body>
int inChild(Body body) {
  const pid_t pid = fork();
  if (pid == 0) {
    // The child never returns into the test runner, whatever body does.
    try {
      body();
    } catch (...) {
      _exit(99);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

// Stopped by a signal while an export is open, the program still ends by
// that signal, and leaves the earlier file and no temporary: the ending
// signals of a prompt, a console reader that went away, and a quit.
TEST_F(OutputFileTest, ASignalRemovesTheTemporary) {
  const fs::path path = folder_ / "sub.tab";
  write(path, "earlier\n");
  for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGQUIT}) {
    SCOPED_TRACE(signal);
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    if (current.sa_handler == SIG_IGN) continue;  // as under nohup: stays ignored
    const int status = inChild([&] {
      const rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      OutputFile file("export file");
      file.open(path, "sub.tab", OutputFile::Mode::ReplaceWhenComplete);
      file.stream() << std::string(200000, 'x');
      std::raise(signal);
      _exit(3);
    });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_EQ(read(path), "earlier\n");
    EXPECT_EQ(names(), std::vector<std::string>{"sub.tab"});
  }
}

// Where a new file cannot be renamed over the earlier one (its folder takes
// no new file) or that would break what the user has (other names of the
// file, another user's ownership), the content is written to a temporary in
// the system's temporary folder and copied in once complete: until then the
// earlier file is as it was, afterwards it is the same file with the new
// content. Neither way leaves a temporary.
TEST_F(OutputFileTest, WithoutARenameTheContentIsCopiedInOnlyWhenComplete) {
  enum class Kind { LockedFolder, HardLink, OtherOwner };
  struct Case {
    const char* label;
    Kind kind;
  };
  const Case kCases[] = {
      {"folder not writable, file writable", Kind::LockedFolder},
      {"a file with two names", Kind::HardLink},
      {"a file of another user, written by root", Kind::OtherOwner},
  };
  ASSERT_EQ(chmod(folder_.c_str(), 0755), 0);
  const fs::path temporaries = folder_ / "tmp";
  fs::create_directory(temporaries);
  ASSERT_EQ(chmod(temporaries.c_str(), 0777), 0);
  const std::string content(200000, 'x');  // past the buffer: written before the end
  std::string skipped;
  for (const Case& c : kCases) {
    for (const bool complete : {false, true}) {
      SCOPED_TRACE(std::string(c.label) + (complete ? ", complete" : ", unfinished"));
      if (c.kind == Kind::OtherOwner && geteuid() != 0) {
        skipped = "only root writes a file of another user";
        continue;
      }
      const fs::path place = folder_ / "place";
      fs::remove_all(place);
      fs::create_directory(place);
      const fs::path path = place / "sub.tab";
      write(path, "earlier\n");
      ASSERT_EQ(chmod(path.c_str(), 0666), 0);
      if (c.kind == Kind::HardLink) fs::create_hard_link(path, place / "other.tab");
      if (c.kind == Kind::OtherOwner) {
        ASSERT_EQ(chown(path.c_str(), kOtherUser, kOtherGroup), 0);
      }
      ASSERT_EQ(chmod(place.c_str(), c.kind == Kind::LockedFolder ? 0555 : 0755), 0);
      struct stat before {};
      ASSERT_EQ(stat(path.c_str(), &before), 0);

      const int status = inChild([&] {
        setenv("TMPDIR", temporaries.c_str(), 1);
        if (c.kind == Kind::LockedFolder && !leaveRoot()) _exit(77);
        OutputFile file("export file");
        file.open(path, "sub.tab", OutputFile::Mode::ReplaceWhenComplete);
        file.stream() << content;
        if (complete) file.close();
      });
      ASSERT_EQ(chmod(place.c_str(), 0755), 0);
      ASSERT_TRUE(WIFEXITED(status)) << status;
      if (WEXITSTATUS(status) == 77) {
        skipped = "cannot leave root here";
        continue;
      }
      ASSERT_EQ(WEXITSTATUS(status), 0);

      EXPECT_TRUE(read(path) == (complete ? content : "earlier\n"))
          << read(path).size() << " bytes";
      struct stat after {};
      ASSERT_EQ(stat(path.c_str(), &after), 0);
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(after.st_uid, before.st_uid);
      EXPECT_EQ(after.st_mode, before.st_mode);
      if (c.kind == Kind::HardLink) {
        EXPECT_TRUE(read(place / "other.tab") == read(path));
      }
      for (const fs::path& folder : {place, temporaries}) {
        for (const auto& entry : fs::directory_iterator(folder)) {
          EXPECT_FALSE(entry.path().filename().string().starts_with(".gregorian-"))
              << entry.path();
        }
      }
    }
  }
  if (!skipped.empty()) GTEST_SKIP() << "some cases skipped: " << skipped;
}

// When no temporary can be made anywhere, the export fails before it
// touches the earlier file.
TEST_F(OutputFileTest, WithoutAnyTemporaryTheFileIsNotTouched) {
  ASSERT_EQ(chmod(folder_.c_str(), 0755), 0);
  const fs::path place = folder_ / "place";
  fs::create_directory(place);
  const fs::path path = place / "sub.tab";
  write(path, "earlier\n");
  ASSERT_EQ(chmod(path.c_str(), 0666), 0);
  ASSERT_EQ(chmod(place.c_str(), 0555), 0);
  const fs::path missing = folder_ / "missing";
  const fs::path message = folder_ / "message.txt";
  std::ofstream(message).close();
  ASSERT_EQ(chmod(message.c_str(), 0666), 0);
  const int status = inChild([&] {
    setenv("TMPDIR", missing.c_str(), 1);
    if (!leaveRoot()) _exit(77);
    OutputFile file("export file");
    try {
      file.open(path, "sub.tab", OutputFile::Mode::ReplaceWhenComplete);
    } catch (const FatalError& failure) {
      std::ofstream(message) << failure.what();
    }
  });
  ASSERT_EQ(chmod(place.c_str(), 0755), 0);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot leave root here";
  EXPECT_EQ(read(message), "cannot create a temporary for the export file (sub.tab) in " +
                               missing.string() + ": No such file or directory");
  EXPECT_EQ(read(path), "earlier\n");
}

// A copy that fails midway (a full disc) keeps the complete content in its
// temporary and names it, so that nothing is lost.
TEST_F(OutputFileTest, ACopyThatFailsMidwayKeepsItsTemporary) {
  const fs::path disc = folder_ / "disc";
  fs::create_directory(disc);
  const fs::path temporaries = folder_ / "tmp";
  fs::create_directory(temporaries);
  const fs::path message = folder_ / "message.txt";
  const std::string content(200000, 'x');
  const int status = inChild([&] {
    // A small disc of its own, seen by this process only.
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", disc.c_str(), "tmpfs", 0, "size=64k") != 0) {
      _exit(77);
    }
    const fs::path path = disc / "sub.tab";
    write(path, "earlier\n");
    fs::create_hard_link(path, disc / "other.tab");  // no rename: copied in
    setenv("TMPDIR", temporaries.c_str(), 1);
    OutputFile file("export file");
    file.open(path, "sub.tab", OutputFile::Mode::ReplaceWhenComplete);
    file.stream() << content;
    try {
      file.close();
    } catch (const FatalError& failure) {
      std::ofstream(message) << failure.what();
    }
  });
  ASSERT_TRUE(WIFEXITED(status)) << status;
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot mount a small disc here";
  const std::string said = read(message).substr(0, 1000);
  const std::string lead =
      "cannot write the export file (sub.tab): No space left on device; its content is "
      "kept in ";
  ASSERT_TRUE(said.starts_with(lead)) << said;
  const fs::path kept = said.substr(lead.size());
  EXPECT_EQ(kept.parent_path(), temporaries);
  EXPECT_TRUE(read(kept) == content) << read(kept).size() << " bytes";
}

TEST_F(OutputFileTest, AFileSizeLimitIsAWriteErrorWithItsReason) {
  const fs::path path = folder_ / "report.log";
  const int status = inChild([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    OutputFile file("report log");
    file.open(path, "report.log", OutputFile::Mode::InPlace);
    try {
      file.stream() << std::string(200000, 'x');
    } catch (const FatalError& failure) {
      _exit(std::string(failure.what()) ==
                    "cannot write the report log (report.log): File too large"
                ? 0
                : 4);
    }
    _exit(5);
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace output_file_test
}  // namespace gregorian
