#pragma once
// Natural cubic splines through tabulated knots, and a heapsort that carries
// companion columns. Arrays are 0-based in code: knot i of the formulas
// (1-based) is element i - 1.

#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace gregorian {

// Largest knot count the program fits (the subreflector profile).
inline constexpr int kSplineCapacity = 233;

// Knots x (strictly increasing), y and the coefficients of their natural
// cubic spline: on [x(i), x(i+1)], s = y(i) + b(i)h + c(i)h^2 + d(i)h^3.
struct CubicSpline {
  int n = 0;
  std::array<float, kSplineCapacity> x{};
  std::array<float, kSplineCapacity> y{};
  std::array<float, kSplineCapacity> b{};
  std::array<float, kSplineCapacity> c{};
  std::array<float, kSplineCapacity> d{};
};

// SPLIN: fits the natural cubic spline through n >= 2 knots, in place in b,
// c, d (also used as work space). Allocates nothing. Method: the knot slopes
// from the tridiagonal system of slope continuity, solved without pivoting.
// Interpolation error, measured on the subreflector profile (233 knots, six
// designs, against the ellipse evaluated in double from the same e, P and
// tilt at 20001 radii): within 4e-7 Ds from the axis to the rim, the largest
// in the first interval, where the natural end condition s'' = 0 departs
// from the ellipse's curvature; up to 1.1e-5 Ds from the rim to the last
// knot. The knots themselves carry the samples' float rounding (1.4e-7 Ds).
void SPLIN(const float x[], const float y[], const int& n, float b[], float c[],
           float d[]);

// SPEVL: value, slope and signed curvature s''/(1 + s'^2)^1.5 of the spline at
// u. Bisection over the whole table on every call; beyond the ends the end
// cubics are extended.
void SPEVL(const float x[], const float y[], const float b[], const float c[],
           const float d[], const int& n, const float& u, float& value, float& slope,
           float& curvature);

// Fits s in place (SPLIN on its own arrays).
void fitSpline(CubicSpline& s);
// Evaluates s at u (SPEVL on its own arrays).
void evaluateSpline(const CubicSpline& s, float u, float& value, float& slope,
                    float& curvature);

// Companion columns of SORT3 hold 32-bit words of any type (reals or
// integers); they are moved bit for bit, never interpreted.
template <typename T>
concept Word32 = sizeof(T) == 4 && std::is_trivially_copyable_v<T>;

// SORT3: heapsort of the n keys ra into ascending order in place, the
// companions rb and rc permuted alike. Both comparisons are strict, so equal
// keys stop a sift and the sort is not stable. Needs n >= 1.
template <Word32 B, Word32 C>
void SORT3(const int& n, float ra[], B rb[], C rc[]) {
  if (n < 2) return;
  // 1-based views keep the loop as the classic algorithm states it.
  auto RA = [&](int i) -> float& { return ra[i - 1]; };
  auto RB = [&](int i) -> B& { return rb[i - 1]; };
  auto RC = [&](int i) -> C& { return rc[i - 1]; };
  auto move = [&](int to, int from) {
    RA(to) = RA(from);
    std::memcpy(&RB(to), &RB(from), 4);
    std::memcpy(&RC(to), &RC(from), 4);
  };
  int l = n / 2 + 1;
  int ir = n;
  float key;
  B heldB;
  C heldC;
  auto hold = [&](int i) {
    key = RA(i);
    std::memcpy(&heldB, &RB(i), 4);
    std::memcpy(&heldC, &RC(i), 4);
  };
  auto put = [&](int i) {
    RA(i) = key;
    std::memcpy(&RB(i), &heldB, 4);
    std::memcpy(&RC(i), &heldC, 4);
  };
  for (;;) {
    if (l > 1) {
      l = l - 1;
      hold(l);
    } else {
      hold(ir);
      move(ir, 1);
      ir = ir - 1;
      if (ir == 1) {
        put(1);
        return;
      }
    }
    int i = l;
    int j = 2 * l;
    while (j <= ir) {
      if (j < ir && RA(j) < RA(j + 1)) j = j + 1;
      if (key < RA(j)) {
        move(i, j);
        i = j;
        j = 2 * j;
      } else {
        j = ir + 1;
      }
    }
    put(i);
  }
}

}  // namespace gregorian
