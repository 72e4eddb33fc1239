#include "io/output_file.h"

#include <gtest/gtest.h>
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

namespace gregorian {
namespace {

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

TEST_F(OutputFileTest, ALinkNameReplacesTheFileItPointsTo) {
  fs::create_directory(folder_ / "real");
  const fs::path target = folder_ / "real" / "sub.tab";
  write(target, "earlier\n");
  const fs::path link = folder_ / "link.tab";
  fs::create_symlink(target, link);
  OutputFile file("export file");
  file.open(link, "link.tab", OutputFile::Mode::ReplaceWhenComplete);
  file.stream() << "new\n";
  file.close();
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(read(target), "new\n");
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
    body();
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

}  // namespace
}  // namespace gregorian
