#include <csignal>
#include <iostream>

#include "driver/program.h"

int main(int argc, char** argv) {
  // The dialog flushes before every read; untie so that writes stay buffered.
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  // A file past the size limit is a write error with its reason, not a kill.
  std::signal(SIGXFSZ, SIG_IGN);
  return gregorian::runProgram({argv + 1, static_cast<std::size_t>(argc - 1)}, std::cin,
                               std::cout, std::cerr,
                               gregorian::optionsOfStandardStreams());
}
