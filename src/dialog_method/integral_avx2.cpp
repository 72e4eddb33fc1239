// The lane operations on AVX2: four lanes, a 256-bit register of doubles and
// a 128-bit register of floats.

#include "dialog_method/integral_lanes.h"

#if defined(__x86_64__)
#include <immintrin.h>

namespace gregorian::lanes::avx2 {

namespace {

// Supplies the lane operations integral_lanes.h expects of V, four lanes wide: four floats fill a
// 128-bit register and widen to four doubles in one 256-bit register.
struct Avx2 {
  static constexpr int kLanes = 4;
  using F = __m128;
  using D = __m256d;

  static F loadF(const float* p) { return _mm_loadu_ps(p); }
  static void storeF(float* p, F v) { _mm_storeu_ps(p, v); }
  static F setF(float v) { return _mm_set1_ps(v); }
  static F addF(F a, F b) { return _mm_add_ps(a, b); }
  static F subF(F a, F b) { return _mm_sub_ps(a, b); }
  static F mulF(F a, F b) { return _mm_mul_ps(a, b); }
  static F divF(F a, F b) { return _mm_div_ps(a, b); }
  static F absF(F a) { return _mm_andnot_ps(_mm_set1_ps(-0.0f), a); }
  static F lessF(F a, F b) { return _mm_cmplt_ps(a, b); }
  // _mm_blendv_ps takes its second operand where a mask lane's top bit is set, so b and a are
  // swapped to return a wherever the mask holds.
  static F selectF(F mask, F a, F b) { return _mm_blendv_ps(b, a, mask); }
  static unsigned laneBits(F mask) {
    return static_cast<unsigned>(_mm_movemask_ps(mask));
  }
  // Compares the floats as 32-bit integers, so a match means identical bits: 0 and -0 differ, and
  // a NaN matches only its own pattern.
  static unsigned sameBits(F a, F b) {
    return laneBits(
        _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_castps_si128(a), _mm_castps_si128(b))));
  }
  static D widen(F v) { return _mm256_cvtps_pd(v); }
  // _mm256_cvtpd_ps rounds in the current MXCSR mode, which is round to nearest by default.
  static F narrow(D v) { return _mm256_cvtpd_ps(v); }

  static D setD(double v) { return _mm256_set1_pd(v); }
  static D addD(D a, D b) { return _mm256_add_pd(a, b); }
  static D subD(D a, D b) { return _mm256_sub_pd(a, b); }
  static D mulD(D a, D b) { return _mm256_mul_pd(a, b); }
  static D divD(D a, D b) { return _mm256_div_pd(a, b); }
  static D sqrtD(D a) { return _mm256_sqrt_pd(a); }

  // These reinterpret the doubles' bits as 64-bit integers without conversion; cosSin uses them on
  // the quadrant held in the low bits of its shifted sum.
  static D setBits(long long v) { return _mm256_castsi256_pd(_mm256_set1_epi64x(v)); }
  static D andBits(D a, D b) { return _mm256_and_pd(a, b); }
  static D andNotBits(D a, D b) { return _mm256_andnot_pd(a, b); }
  static D orBits(D a, D b) { return _mm256_or_pd(a, b); }
  static D xorBits(D a, D b) { return _mm256_xor_pd(a, b); }
  static D addBits(D a, D b) {
    return _mm256_castsi256_pd(
        _mm256_add_epi64(_mm256_castpd_si256(a), _mm256_castpd_si256(b)));
  }
  static D subBits(D a, D b) {
    return _mm256_castsi256_pd(
        _mm256_sub_epi64(_mm256_castpd_si256(a), _mm256_castpd_si256(b)));
  }
  template <int kBits>
  static D shiftLeft(D a) {
    return _mm256_castsi256_pd(_mm256_slli_epi64(_mm256_castpd_si256(a), kBits));
  }
};

}  // namespace

// Both entries return how many lanes went to the scalar BESSJ0.
std::size_t integrals(const Tables& tables, const float* k, float* e, std::size_t n) {
  return integrateAll<Avx2>(tables, k, e, n);
}

std::size_t besselJ0s(const float* x, float* j0, std::size_t n) {
  return besselJ0All<Avx2>(x, j0, n);
}

}  // namespace gregorian::lanes::avx2

#endif
