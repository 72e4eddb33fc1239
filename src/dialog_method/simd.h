#pragma once
// The instruction set that the batch integrals run on, chosen at run time.
//
// By default the widest one the processor has. The environment variable
// GREGORIAN_SIMD=scalar|sse2|avx2|avx512, read on first use, caps the choice:
// a path the processor lacks gives way to the widest narrower one it has, and
// an unknown name is ignored. Every path gives the same bits; the choice only
// changes the speed, so it is a property of the process rather than of the
// program state.

#include <optional>
#include <string_view>

namespace gregorian {

// From narrowest to widest.
enum class SimdPath { Scalar, Sse2, Avx2, Avx512 };

// "scalar", "sse2", "avx2", "avx512".
std::string_view simdPathName(SimdPath path);
std::optional<SimdPath> simdPathNamed(std::string_view name);

// Whether this build and this processor can run the path.
bool simdPathAvailable(SimdPath path);

// The path that a value of GREGORIAN_SIMD selects on this processor (no
// value: nullptr).
SimdPath simdPathFor(const char* environmentValue);

// The path in use.
SimdPath activeSimdPath();

// Makes the path the one in use, for tests and comparisons. Refuses (returns
// false and changes nothing) a path that simdPathAvailable rejects.
bool forceSimdPath(SimdPath path);

}  // namespace gregorian
