#pragma once
// Independent items shared out among threads; each item is computed by one
// thread alone, so the results have the same bits whatever the count.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace gregorian {

// The threads to use: `requested` when positive, else every core.
inline int threadCount(int requested) {
  if (requested > 0) return requested;
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// Calls work(i) once for every i in [0, count), on up to `threads` threads.
template <typename Work>
void parallelFor(std::size_t count, int threads, const Work& work) {
  const std::size_t used =
      std::min<std::size_t>(static_cast<std::size_t>(std::max(1, threads)), count);
  if (used <= 1) {
    for (std::size_t i = 0; i < count; ++i) work(i);
    return;
  }
  std::atomic<std::size_t> next{0};
  auto run = [&] {
    for (std::size_t i = next++; i < count; i = next++) work(i);
  };
  std::vector<std::thread> pool;
  for (std::size_t t = 1; t < used; ++t) pool.emplace_back(run);
  run();
  for (std::thread& thread : pool) thread.join();
}

}  // namespace gregorian
