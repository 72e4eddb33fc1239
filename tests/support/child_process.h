#pragma once
// The program itself, started as a user would start it, and watched from
// outside through /proc.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace gregorian {

struct Child {
  pid_t pid = -1;
  int input = -1;   // our end of its standard input, or -1
  int output = -1;  // our end of its standard output, or -1
};

// Starts the program in `folder` with the given standard input and output
// (a path, or a pipe when the name is empty) and standard error in a file.
// prepare runs in the child just before the program starts (to close a
// descriptor, to set a limit); arguments follow the program's name.
Child start(const std::filesystem::path& folder, const std::string& inputPath,
            const std::string& outputPath, const std::filesystem::path& errPath,
            const std::function<void()>& prepare = {},
            const std::vector<std::string>& arguments = {});

// Waits for the child to end. Returns false, after killing it, when it is
// still running after `limit` or has grown past 1 GB (a reader that keeps
// what it reads would otherwise take the machine's memory).
bool waitFor(pid_t pid, std::chrono::seconds limit, int& rawStatus);

// Whether the process is blocked in read(0, ...): the system call in progress
// as the kernel shows it (number, then arguments; read is 0 on x86-64).
bool readingStandardInput(pid_t pid);

}  // namespace gregorian
