/*
 * Checks parseShard on a table of texts: each valid "k/n" yields its index and count, and each
 * invalid one yields no value.
 */
#include "study_runs/shard.h"

#include <gtest/gtest.h>

namespace gregorian {
namespace shard_test {

TEST(ParseShardTest, KOfN) {
  struct Case {
    const char* text;
    bool valid;
    std::uint32_t index;
    std::uint32_t count;
  };
  // Accepted texts need 1 <= index <= count within 32 bits (4294967295 passes, 4294967296 fails);
  // leading zeros pass, while signs, spaces and extra or missing parts fail.
  const Case kCases[] = {
      {"1/1", true, 1, 1},    {"3/4", true, 3, 4},
      {"004/4", true, 4, 4},  {"4294967295/4294967295", true, 4294967295u, 4294967295u},
      {"0/4", false, 0, 0},   {"5/4", false, 0, 0},
      {"1/0", false, 0, 0},   {"4294967296/4294967296", false, 0, 0},
      {"+1/2", false, 0, 0},  {"-1/2", false, 0, 0},
      {" 1/2", false, 0, 0},  {"1/2 ", false, 0, 0},
      {"1/2/3", false, 0, 0}, {"12", false, 0, 0},
      {"/2", false, 0, 0},    {"1/", false, 0, 0},
      {"", false, 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const std::optional<Shard> shard = parseShard(c.text);
    // A mismatch ends the whole test, so the dereferences below never reach an empty optional.
    ASSERT_EQ(shard.has_value(), c.valid);
    if (!c.valid) continue;
    EXPECT_EQ(shard->index, c.index);
    EXPECT_EQ(shard->count, c.count);
  }
}

}  // namespace shard_test
}  // namespace gregorian
