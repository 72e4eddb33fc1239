// The lane operations on SSE2, the x86-64 baseline: two lanes, one register
// of doubles (the floats use the lower half of theirs).

#include "dialog_method/integral_lanes.h"

#if defined(__x86_64__)
#include <emmintrin.h>

namespace gregorian::lanes::sse2 {

namespace {

// Supplies the lane operations that the shared kernels integrateAll and besselJ0All are
// instantiated with: two lanes of doubles, with the floats kept in the lower two lanes of a
// four-float register.
struct Sse2 {
  static constexpr int kLanes = 2;
  // movemask_ps reports all four float lanes; this mask keeps only the two lowest bits, since only
  // lanes 0 and 1 carry data.
  static constexpr unsigned kLaneMask = 0x3u;
  using F = __m128;
  using D = __m128d;

  // Reads exactly two floats (64 bits) from p into lanes 0 and 1, with the upper two lanes zeroed,
  // so p needs only two readable floats.
  static F loadF(const float* p) {
    return _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(p));
  }
  // Writes only lanes 0 and 1, leaving p[2] and p[3] untouched.
  static void storeF(float* p, F v) { _mm_storel_pi(reinterpret_cast<__m64*>(p), v); }
  static F setF(float v) { return _mm_set1_ps(v); }
  static F addF(F a, F b) { return _mm_add_ps(a, b); }
  static F subF(F a, F b) { return _mm_sub_ps(a, b); }
  static F mulF(F a, F b) { return _mm_mul_ps(a, b); }
  static F divF(F a, F b) { return _mm_div_ps(a, b); }
  // -0.0f is the sign bit alone; andnot computes ~sign & a, which clears the sign bit.
  static F absF(F a) { return _mm_andnot_ps(_mm_set1_ps(-0.0f), a); }
  static F lessF(F a, F b) { return _mm_cmplt_ps(a, b); }
  // Expects each mask lane to be all ones or all zeros, as lessF gives: a where set, b elsewhere.
  static F selectF(F mask, F a, F b) {
    return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
  }
  static unsigned laneBits(F mask) {
    return static_cast<unsigned>(_mm_movemask_ps(mask)) & kLaneMask;
  }
  // Compares bit patterns as 32-bit integers, so -0.0f and +0.0f differ and identical NaNs match;
  // both lanes equal gives 0b11.
  static unsigned sameBits(F a, F b) {
    return laneBits(
        _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_castps_si128(a), _mm_castps_si128(b))));
  }
  // Converts lanes 0 and 1 to two doubles; narrow returns two floats in the lower half with zeros
  // above.
  static D widen(F v) { return _mm_cvtps_pd(v); }
  static F narrow(D v) { return _mm_cvtpd_ps(v); }

  static D setD(double v) { return _mm_set1_pd(v); }
  static D addD(D a, D b) { return _mm_add_pd(a, b); }
  static D subD(D a, D b) { return _mm_sub_pd(a, b); }
  static D mulD(D a, D b) { return _mm_mul_pd(a, b); }
  static D divD(D a, D b) { return _mm_div_pd(a, b); }
  static D sqrtD(D a) { return _mm_sqrt_pd(a); }

  // Broadcasts a 64-bit integer pattern to both lanes so the bit operations below can work on
  // doubles as integers.
  static D setBits(long long v) { return _mm_castsi128_pd(_mm_set1_epi64x(v)); }
  static D andBits(D a, D b) { return _mm_and_pd(a, b); }
  static D andNotBits(D a, D b) { return _mm_andnot_pd(a, b); }
  static D orBits(D a, D b) { return _mm_or_pd(a, b); }
  static D xorBits(D a, D b) { return _mm_xor_pd(a, b); }
  // Adds as 64-bit integers, not as doubles.
  static D addBits(D a, D b) {
    return _mm_castsi128_pd(_mm_add_epi64(_mm_castpd_si128(a), _mm_castpd_si128(b)));
  }
  static D subBits(D a, D b) {
    return _mm_castsi128_pd(_mm_sub_epi64(_mm_castpd_si128(a), _mm_castpd_si128(b)));
  }
  // kBits must be a compile-time constant because the shift count is an immediate; vacated bits
  // fill with zeros.
  template <int kBits>
  static D shiftLeft(D a) {
    return _mm_castsi128_pd(_mm_slli_epi64(_mm_castpd_si128(a), kBits));
  }
};

}  // namespace

std::size_t integrals(const Tables& tables, const float* k, float* e, std::size_t n) {
  return integrateAll<Sse2>(tables, k, e, n);
}

std::size_t besselJ0s(const float* x, float* j0, std::size_t n) {
  return besselJ0All<Sse2>(x, j0, n);
}

}  // namespace gregorian::lanes::sse2

#endif
