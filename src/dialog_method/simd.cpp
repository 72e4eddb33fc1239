#include "dialog_method/simd.h"

#include <array>
#include <atomic>
#include <cstdlib>

namespace gregorian {

namespace {

constexpr std::array<std::string_view, 4> kNames = {"scalar", "sse2", "avx2", "avx512"};

// Read once, then changed only by forceSimdPath; atomic because a batch may
// run on a second thread while a test forces another path.
std::atomic<SimdPath>& pathInUse() {
  static std::atomic<SimdPath> path{simdPathFor(std::getenv("GREGORIAN_SIMD"))};
  return path;
}

}  // namespace

std::string_view simdPathName(SimdPath path) {
  return kNames[static_cast<std::size_t>(path)];
}

std::optional<SimdPath> simdPathNamed(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<SimdPath>(i);
  }
  return std::nullopt;
}

bool simdPathAvailable(SimdPath path) {
#if defined(__x86_64__)
  // The vector kernels exist only for x86-64, where SSE2 is the baseline;
  // the library's check includes the operating system's support for the
  // wider registers.
  __builtin_cpu_init();
  switch (path) {
    case SimdPath::Scalar:
    case SimdPath::Sse2:
      return true;
    case SimdPath::Avx2:
      return __builtin_cpu_supports("avx2");
    case SimdPath::Avx512:
      return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f");
  }
  return false;
#else
  return path == SimdPath::Scalar;
#endif
}

SimdPath simdPathFor(const char* environmentValue) {
  std::optional<SimdPath> cap;
  if (environmentValue != nullptr) cap = simdPathNamed(environmentValue);
  int widest = static_cast<int>(cap.value_or(SimdPath::Avx512));
  while (widest > 0 && !simdPathAvailable(static_cast<SimdPath>(widest))) --widest;
  return static_cast<SimdPath>(widest);
}

SimdPath activeSimdPath() { return pathInUse().load(std::memory_order_relaxed); }

bool forceSimdPath(SimdPath path) {
  if (!simdPathAvailable(path)) return false;
  pathInUse().store(path, std::memory_order_relaxed);
  return true;
}

}  // namespace gregorian
