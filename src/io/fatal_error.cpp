/*
 * Builds the ": reason" suffix from strerror; errno 0 gives nothing.
 */
#include "io/fatal_error.h"

#include <cstring>

namespace gregorian {

std::string systemReason(int error) {
  return error != 0 ? std::string(": ") + std::strerror(error) : std::string();
}

}  // namespace gregorian
