#include "geometry/spline.h"

#include <cmath>

namespace gregorian {

// The system for the knot slopes is diagonally dominant for strictly
// increasing abscissae, so no pivoting is needed.
void SPLIN(const float x[], const float y[], const int& n, float b[], float c[],
           float d[]) {
  // 1-based views: knot i of the algorithm is element i - 1.
  auto X = [&](int i) { return x[i - 1]; };
  auto Y = [&](int i) { return y[i - 1]; };
  auto B = [&](int i) -> float& { return b[i - 1]; };
  auto C = [&](int i) -> float& { return c[i - 1]; };
  auto D = [&](int i) -> float& { return d[i - 1]; };

  B(1) = 0.0f;
  D(1) = 0.0f;
  // Assemble: d the diagonal, c the off-diagonal, b the right-hand side.
  for (int i = 1; i <= n - 1; ++i) {
    const float r = 1.0f / (X(i + 1) - X(i));
    C(i) = r;
    B(i + 1) = 3.0f * (Y(i + 1) - Y(i)) * r * r;
    D(i + 1) = 2.0f * r;
    B(i) = B(i) + B(i + 1);
    D(i) = D(i) + D(i + 1);
  }
  for (int i = 2; i <= n; ++i) {
    const float f = C(i - 1) / D(i - 1);
    D(i) = D(i) - f * C(i - 1);
    B(i) = B(i) - f * B(i - 1);
  }
  B(n) = B(n) / D(n);
  for (int k = n - 1; k >= 1; --k) {
    B(k) = (B(k) - C(k) * B(k + 1)) / D(k);
  }
  // b now holds the knot slopes; c(i) still holds 1/(x(i+1) - x(i)).
  for (int i = 1; i <= n - 1; ++i) {
    const float s = (Y(i + 1) - Y(i)) * C(i);
    D(i) = (B(i + 1) + B(i) - 2.0f * s) * C(i) * C(i);
    C(i) = (3.0f * s - B(i + 1) - 2.0f * B(i)) * C(i);
  }
}

void SPEVL(const float x[], const float y[], const float b[], const float c[],
           const float d[], const int& n, const float& u, float& value, float& slope,
           float& curvature) {
  auto X = [&](int i) { return x[i - 1]; };
  int lo = 1;
  int hi = n;
  while (hi > lo + 1) {
    const int mid = (lo + hi) / 2;
    if (u > X(mid)) {
      lo = mid;
    } else if (u == X(mid)) {
      lo = mid;
      break;
    } else {
      hi = mid;
    }
  }
  const int k = lo - 1;
  const float h = u - x[k];
  value = y[k] + h * (b[k] + h * (c[k] + h * d[k]));
  slope = b[k] + h * (2.0f * c[k] + 3.0f * h * d[k]);
  const float second = 2.0f * c[k] + 6.0f * h * d[k];
  curvature = second / std::pow(1.0f + slope * slope, 1.5f);
}

void fitSpline(CubicSpline& s) {
  SPLIN(s.x.data(), s.y.data(), s.n, s.b.data(), s.c.data(), s.d.data());
}

void evaluateSpline(const CubicSpline& s, float u, float& value, float& slope,
                    float& curvature) {
  SPEVL(s.x.data(), s.y.data(), s.b.data(), s.c.data(), s.d.data(), s.n, u, value, slope,
        curvature);
}

}  // namespace gregorian
