#include <unistd.h>

#include <csignal>
#include <iostream>

#include "cli/program.h"
#include "io/output_file.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  // A file past the size limit is a write error with its reason, not a kill.
  std::signal(SIGXFSZ, SIG_IGN);
  // The console stops the run at its first failed write; it is flushed
  // before every read.
  gregorian::OutputFile console("console");
  console.openDescriptor(STDOUT_FILENO, "standard output");
  return gregorian::runProgram({argv + 1, static_cast<std::size_t>(argc - 1)}, std::cin,
                               console.stream(), std::cerr,
                               gregorian::optionsOfStandardStreams());
}
