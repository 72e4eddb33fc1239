#pragma once
// Independent pieces of work on several threads, their results handed over
// in order: the combinations of a study, computed on every core and written
// as if computed one after the other.
//
// The indices are cut into blocks of consecutive indices; each thread takes
// the next block not yet taken, computes it into a result of its own, and
// the calling thread receives the blocks' results in index order as they
// complete. No thread runs more than kBlocksAhead blocks per thread ahead
// of the one awaited, so that memory stays bounded whatever the number of
// indices. A result depends only on its block, never on the thread that
// computed it: the same results, in the same order, whatever the number of
// threads.

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace gregorian {

inline constexpr std::uint64_t kBlocksAhead = 4;

// The blocks of indices first to first + count - 1.
struct IndexBlocks {
  std::uint64_t first = 0;
  std::uint64_t count = 0;
  std::uint64_t blockSize = 1;
  std::uint64_t blocks = 0;

  std::pair<std::uint64_t, std::uint64_t> range(std::uint64_t block) const {
    const std::uint64_t from = first + block * blockSize;
    return std::pair(from, std::min(from + blockSize, first + count));
  }
};

// runInOrder on two threads or more: the workers compute, the calling
// thread delivers.
template <typename Result>
void runBlocksOnThreads(
    const IndexBlocks& span, unsigned threads,
    const std::function<Result(std::uint64_t, std::uint64_t)>& compute,
    const std::function<void(Result&)>& deliver) {
  const std::uint64_t blocks = span.blocks;
  const auto blockRange = [&](std::uint64_t block) { return span.range(block); };
  const std::uint64_t window = kBlocksAhead * threads;
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::optional<Result>> ready(window);  // block b at b % window
  std::uint64_t taken = 0;
  std::uint64_t delivered = 0;
  bool stopping = false;
  std::exception_ptr failure;

  const auto work = [&] {
    for (;;) {
      std::uint64_t block = 0;
      {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] {
          return stopping || taken >= blocks || taken < delivered + window;
        });
        if (stopping || taken >= blocks) return;
        block = taken++;
      }
      try {
        const auto [from, to] = blockRange(block);
        Result result = compute(from, to);
        std::lock_guard lock(mutex);
        ready[block % window] = std::move(result);
      } catch (...) {
        std::lock_guard lock(mutex);
        if (!failure) failure = std::current_exception();
        stopping = true;
      }
      changed.notify_all();
    }
  };

  std::vector<std::thread> workers;
  workers.reserve(threads);
  const auto stopAll = [&] {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    changed.notify_all();
    for (std::thread& worker : workers) worker.join();
  };
  try {
    for (unsigned t = 0; t < threads; ++t) workers.emplace_back(work);
    for (std::uint64_t block = 0; block < blocks; ++block) {
      Result result;
      {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return failure || ready[block % window].has_value(); });
        if (failure) break;
        result = std::move(*ready[block % window]);
        ready[block % window].reset();
        ++delivered;
      }
      changed.notify_all();
      deliver(result);
    }
  } catch (...) {
    stopAll();
    throw;
  }
  stopAll();
  if (failure) std::rethrow_exception(failure);
}

// Indices first to first + count - 1 in blocks of blockSize (at least 1).
// compute(from, to) runs on a worker for [from, to); deliver(result) on the
// calling thread, in order. The first exception of either ends the run and
// is rethrown here, after every worker has stopped. threads 1 computes on
// the calling thread alone.
template <typename Result>
void runInOrder(std::uint64_t first, std::uint64_t count, unsigned threads,
                std::uint64_t blockSize,
                const std::function<Result(std::uint64_t, std::uint64_t)>& compute,
                const std::function<void(Result&)>& deliver) {
  blockSize = std::max<std::uint64_t>(blockSize, 1);
  const IndexBlocks span{first, count, blockSize, (count + blockSize - 1) / blockSize};
  threads =
      static_cast<unsigned>(std::min<std::uint64_t>(std::max(threads, 1u), span.blocks));
  if (threads > 1) return runBlocksOnThreads(span, threads, compute, deliver);
  for (std::uint64_t block = 0; block < span.blocks; ++block) {
    const auto [from, to] = span.range(block);
    Result result = compute(from, to);
    deliver(result);
  }
}

}  // namespace gregorian
