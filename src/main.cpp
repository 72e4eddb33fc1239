#include <iostream>

#include "driver/dialog.h"

int main() {
  // The dialog flushes before every read; untie so that writes stay buffered.
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  return gregorian::runDialog(std::cin, std::cout, std::cerr, {});
}
