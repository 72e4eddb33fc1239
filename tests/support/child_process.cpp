/*
 * Starts the program in a forked child with its standard streams redirected, then watches that
 * child from the parent. start comes first: the Child it returns carries the pid the other two
 * functions take, and the pipe ends the caller writes to or reads from. waitFor polls until the
 * child ends and kills it past a time or memory limit. readingStandardInput reads the system call
 * the child is in. Both read the child's /proc entry, so they need the pid of a child not yet
 * reaped.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <thread>

namespace gregorian {

namespace fs = std::filesystem;

Child start(const fs::path& folder, const std::string& inputPath,
            const std::string& outputPath, const fs::path& errPath,
            const std::function<void()>& prepare,
            const std::vector<std::string>& arguments) {
  int inPipe[2] = {-1, -1};
  int outPipe[2] = {-1, -1};
  // A pipe is made only for a stream given no path; the other pair stays at -1, which the child
  // and the parent test before closing.
  if (inputPath.empty() && pipe(inPipe) != 0) std::abort();
  if (outputPath.empty() && pipe(outPipe) != 0) std::abort();
  const pid_t pid = fork();
  if (pid < 0) std::abort();
  // In the child, any failure to open a file or enter the folder exits with 127, the same status
  // as a failed execv.
  if (pid == 0) {
    const int in = inputPath.empty() ? inPipe[0] : open(inputPath.c_str(), O_RDONLY);
    const int out = outputPath.empty()
                        ? outPipe[1]
                        : open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0 || chdir(folder.c_str()) != 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // The child drops the parent's pipe ends, so the program sees end of input once the parent
    // closes its write end.
    if (inPipe[1] >= 0) close(inPipe[1]);
    if (outPipe[0] >= 0) close(outPipe[0]);
    // prepare runs after the redirections and the change of folder, so a descriptor it closes or a
    // limit it sets holds for the program.
    if (prepare) prepare();
    std::vector<char*> argv{const_cast<char*>(GREGORIAN_PROGRAM)};
    for (const std::string& argument : arguments) {
      argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    execv(GREGORIAN_PROGRAM, argv.data());
    _exit(127);
  }
  Child child;
  child.pid = pid;
  // The parent closes the child's ends, so reading the output pipe reaches end of file once the
  // child exits.
  if (inputPath.empty()) {
    close(inPipe[0]);
    child.input = inPipe[1];
  }
  if (outputPath.empty()) {
    close(outPipe[1]);
    child.output = outPipe[0];
  }
  return child;
}

namespace {

// Resident memory of a running process, in bytes (0 once it has ended).
std::size_t residentBytes(pid_t pid) {
  // Fields are total pages, then resident pages; if the file cannot be read, extraction fails and
  // resident stays 0.
  std::ifstream statm("/proc/" + std::to_string(pid) + "/statm");
  std::size_t pages = 0;
  std::size_t resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace

bool waitFor(pid_t pid, std::chrono::seconds limit, int& rawStatus) {
  constexpr std::size_t kMemoryLimit = std::size_t{1} << 30;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // WNOHANG returns 0 at once while the child still runs.
    const pid_t done = waitpid(pid, &rawStatus, WNOHANG);
    if (done == pid) return true;
    if (std::chrono::steady_clock::now() > deadline ||
        residentBytes(pid) > kMemoryLimit) {
      kill(pid, SIGKILL);
      // The blocking wait reaps the killed child and leaves its kill status in rawStatus.
      waitpid(pid, &rawStatus, 0);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

bool readingStandardInput(pid_t pid) {
  std::ifstream syscall("/proc/" + std::to_string(pid) + "/syscall");
  std::string number;
  std::string fd;
  syscall >> number >> fd;
  // SYS_read is compared as decimal text and the first argument as "0x0", descriptor 0 in
  // hexadecimal; an unreadable file leaves both strings empty and gives false.
  return number == std::to_string(SYS_read) && fd == "0x0";
}

}  // namespace gregorian
