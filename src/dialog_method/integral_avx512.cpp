// The lane operations on AVX-512 (the foundation subset only): eight lanes, a
// 512-bit register of doubles and a 256-bit register of floats.

#include "dialog_method/integral_lanes.h"

#if defined(__x86_64__)
// g++ 12's own AVX-512 header leaves registers deliberately undefined before
// it fills them and then warns about them wherever they are inlined.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#else
#include <immintrin.h>
#endif

namespace gregorian::lanes::avx512 {

namespace {

struct Avx512 {
  static constexpr int kLanes = 8;
  using F = __m256;
  using D = __m512d;

  static F loadF(const float* p) { return _mm256_loadu_ps(p); }
  static void storeF(float* p, F v) { _mm256_storeu_ps(p, v); }
  static F setF(float v) { return _mm256_set1_ps(v); }
  static F addF(F a, F b) { return _mm256_add_ps(a, b); }
  static F subF(F a, F b) { return _mm256_sub_ps(a, b); }
  static F mulF(F a, F b) { return _mm256_mul_ps(a, b); }
  static F divF(F a, F b) { return _mm256_div_ps(a, b); }
  static F absF(F a) { return _mm256_andnot_ps(_mm256_set1_ps(-0.0f), a); }
  static F lessF(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_LT_OQ); }
  static F selectF(F mask, F a, F b) { return _mm256_blendv_ps(b, a, mask); }
  static unsigned laneBits(F mask) {
    return static_cast<unsigned>(_mm256_movemask_ps(mask));
  }
  static unsigned sameBits(F a, F b) {
    return laneBits(_mm256_castsi256_ps(
        _mm256_cmpeq_epi32(_mm256_castps_si256(a), _mm256_castps_si256(b))));
  }
  static D widen(F v) { return _mm512_cvtps_pd(v); }
  static F narrow(D v) { return _mm512_cvtpd_ps(v); }

  static D setD(double v) { return _mm512_set1_pd(v); }
  static D addD(D a, D b) { return _mm512_add_pd(a, b); }
  static D subD(D a, D b) { return _mm512_sub_pd(a, b); }
  static D mulD(D a, D b) { return _mm512_mul_pd(a, b); }
  static D divD(D a, D b) { return _mm512_div_pd(a, b); }
  static D sqrtD(D a) { return _mm512_sqrt_pd(a); }

  // The bitwise operations on doubles need AVX512DQ; as 64-bit integers
  // they are in the foundation.
  static __m512i bits(D a) { return _mm512_castpd_si512(a); }
  static D doubles(__m512i a) { return _mm512_castsi512_pd(a); }
  static D setBits(long long v) { return doubles(_mm512_set1_epi64(v)); }
  static D andBits(D a, D b) { return doubles(_mm512_and_si512(bits(a), bits(b))); }
  static D andNotBits(D a, D b) { return doubles(_mm512_andnot_si512(bits(a), bits(b))); }
  static D orBits(D a, D b) { return doubles(_mm512_or_si512(bits(a), bits(b))); }
  static D xorBits(D a, D b) { return doubles(_mm512_xor_si512(bits(a), bits(b))); }
  static D addBits(D a, D b) { return doubles(_mm512_add_epi64(bits(a), bits(b))); }
  static D subBits(D a, D b) { return doubles(_mm512_sub_epi64(bits(a), bits(b))); }
  template <int kBits>
  static D shiftLeft(D a) {
    return doubles(_mm512_slli_epi64(bits(a), kBits));
  }
};

}  // namespace

std::size_t integrals(const Tables& tables, const float* k, float* e, std::size_t n) {
  return integrateAll<Avx512>(tables, k, e, n);
}

std::size_t besselJ0s(const float* x, float* j0, std::size_t n) {
  return besselJ0All<Avx512>(x, j0, n);
}

}  // namespace gregorian::lanes::avx512

#endif
