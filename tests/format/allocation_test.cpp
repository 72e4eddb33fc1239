// Table rows must not allocate once a destination's line has grown: the
// operator new of this test program counts the allocations of the thread
// while a count is running.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>
#include <ostream>
#include <streambuf>

#include "format/record.h"

namespace {

thread_local bool counting = false;
thread_local long allocations = 0;

}  // namespace

void* operator new(std::size_t size) {
  if (counting) ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

// Every form that the deletes below may release is replaced alike: the
// library's nothrow new (std::stable_sort's buffer) must not come from the
// sanitizer's allocator and go back to free.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (counting) ++allocations;
  return std::malloc(size == 0 ? 1 : size);
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace gregorian {
namespace {

class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// The allocations made by write() for each of the values, after one write
// of each has grown the line.
template <typename Layout>
long allocationsPerTable(Destination& out, const Layout& layout) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const float values[] = {0.0f,  -0.0f,  12.5f, -0.00004f, 1e6f,   -1e11f,
                          3e38f, 1e-45f, kInf,  -kInf,     0.125f, 99999.9999f};
  for (float v : values) out.write(layout, {v, v, v, v, std::int32_t{42}, "text", v});
  counting = true;
  allocations = 0;
  for (int row = 0; row < 100; ++row) {
    for (float v : values) out.write(layout, {v, v, v, v, std::int32_t{row}, "text", v});
  }
  counting = false;
  return allocations;
}

TEST(RecordAllocationTest, RowsAllocateNothingOnceTheLineHasGrown) {
  NullBuffer sink;
  std::ostream stream(&sink);
  Destination out(stream);
  // Every kind of field, and an F field too wide for 64-bit scaling.
  constexpr const char* kRow = "' u=' F16.4 F16.3 E18.10 1PE13.6 I7 A6 3X F60.40";
  EXPECT_EQ(allocationsPerTable(out, RecordLayout(kRow)), 0);
  EXPECT_EQ(allocationsPerTable(out, std::string_view(kRow)), 0);
}

}  // namespace
}  // namespace gregorian
