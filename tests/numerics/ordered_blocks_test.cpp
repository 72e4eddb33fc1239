#include "numerics/ordered_blocks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <vector>

namespace gregorian {
namespace ordered_blocks_test {

using Block = std::vector<std::uint64_t>;

// Blocks that finish out of order (later ones sooner) still arrive in
// order, with every index once, whatever the number of threads.
TEST(OrderedBlocksTest, ResultsArriveInIndexOrder) {
  for (const unsigned threads : {1u, 2u, 3u, 8u}) {
    for (const std::uint64_t blockSize : {1u, 7u, 1000u}) {
      SCOPED_TRACE(std::to_string(threads) + " threads, blocks of " +
                   std::to_string(blockSize));
      std::vector<std::uint64_t> seen;
      runInOrder<Block>(
          5, 100, threads, blockSize,
          [](std::uint64_t from, std::uint64_t to) {
            // Early blocks take longest.
            std::this_thread::sleep_for(std::chrono::microseconds((105 - from) * 10));
            Block block;
            for (std::uint64_t i = from; i < to; ++i) block.push_back(i * i);
            return block;
          },
          [&](Block& block) { seen.insert(seen.end(), block.begin(), block.end()); });
      std::vector<std::uint64_t> expected;
      for (std::uint64_t i = 5; i < 105; ++i) expected.push_back(i * i);
      EXPECT_EQ(seen, expected);
    }
  }
}

// Workers wait while the block awaited is slow: no more than kBlocksAhead
// blocks per thread are computed past the last one handed over.
TEST(OrderedBlocksTest, WorkersStayAFewBlocksAhead) {
  constexpr unsigned kThreads = 3;
  std::atomic<std::uint64_t> handed{0};
  std::atomic<std::uint64_t> farthest{0};
  runInOrder<Block>(
      0, 200, kThreads, 1,
      [&](std::uint64_t from, std::uint64_t) {
        if (from == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const std::uint64_t ahead = from - handed.load();
        std::uint64_t known = farthest.load();
        while (ahead > known && !farthest.compare_exchange_weak(known, ahead)) {
        }
        return Block{from};
      },
      [&](Block&) { ++handed; });
  EXPECT_EQ(handed.load(), 200u);
  EXPECT_LE(farthest.load(), kBlocksAhead * kThreads);
}

// A failure of a block or of the delivery ends the run: it reaches the
// caller, and nothing after it is delivered.
TEST(OrderedBlocksTest, TheFirstFailureReachesTheCaller) {
  for (const unsigned threads : {1u, 4u}) {
    SCOPED_TRACE(threads);
    std::vector<std::uint64_t> seen;
    EXPECT_THROW(runInOrder<Block>(
                     0, 50, threads, 1,
                     [](std::uint64_t from, std::uint64_t) {
                       if (from == 20) throw std::runtime_error("block 20");
                       return Block{from};
                     },
                     [&](Block& block) { seen.push_back(block[0]); }),
                 std::runtime_error);
    ASSERT_LE(seen.size(), 20u);
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], i);

    std::size_t delivered = 0;
    EXPECT_THROW(runInOrder<Block>(
                     0, 50, threads, 1,
                     [](std::uint64_t from, std::uint64_t) { return Block{from}; },
                     [&](Block&) {
                       if (++delivered == 10) throw std::runtime_error("disc full");
                     }),
                 std::runtime_error);
    EXPECT_EQ(delivered, 10u);
  }
}

TEST(OrderedBlocksTest, NothingToDo) {
  bool called = false;
  runInOrder<Block>(
      0, 0, 4, 8,
      [&](std::uint64_t, std::uint64_t) {
        called = true;
        return Block{};
      },
      [&](Block&) { called = true; });
  EXPECT_FALSE(called);
}

}  // namespace ordered_blocks_test
}  // namespace gregorian
