/*
 * Computes the field at points of the meridian phi = 0 radiated by currents on a body of
 * revolution. ringSources turns each generatrix node into a ring of samples over [0, pi], with the
 * count set by ringAzimuths from pathStretch. Each sample stores the Cartesian current of both
 * azimuthal patterns, already weighted, and the whole set is padded to a multiple of kRingLanes.
 * ringField runs addBlock over each block, keeping twelve per-lane sums, then adds the lanes and
 * divides by 4 pi. sinCosInline gives the phase inside that loop, so ringField must be given the
 * same k the sources were built with.
 */
#include "physical_optics/ring_kernel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numbers>

namespace gregorian {

namespace {

// 2 pi in two parts: the first has 33 significant bits, so that n times it
// is exact for every n below 2^20.
constexpr double kTwoPiHigh = 6.28318530693650245668e+00;
// What is left of 2 pi after kTwoPiHigh. Subtracting the two parts one after the other keeps the
// reduced angle accurate even when x is many turns.
constexpr double kTwoPiLow = 2.43084020260247689973e-10;
// Adding and subtracting 1.5 * 2^52 rounds a double below 2^51 in magnitude
// to the nearest integer, in the default rounding mode.
constexpr double kRoundingShift = 6755399441055744.0;

// For example, n = 3 gives 1/6; n = 0 and n = 1 both give 1.
constexpr double inverseFactorial(int n) {
  double f = 1.0;
  for (int i = 2; i <= n; ++i) f *= i;
  return 1.0 / f;
}

// Taylor coefficients of sin h / h and cos h in h^2, alternating in sign;
// on |h| <= pi/2 the first term left out is below 2e-18.
constexpr int kSinTerms = 11;  // through h^21
constexpr int kCosTerms = 12;  // through h^22
// c[i] = (-1)^i / (2i+1)!, so 1, -1/6, 1/120, ...: the series of sin h / h in h^2.
constexpr std::array<double, kSinTerms> sinCoefficients() {
  std::array<double, kSinTerms> c{};
  for (int i = 0; i < kSinTerms; ++i)
    c[i] = (i % 2 ? -1.0 : 1.0) * inverseFactorial(2 * i + 1);
  return c;
}
// c[i] = (-1)^i / (2i)!, so 1, -1/2, 1/24, ...
constexpr std::array<double, kCosTerms> cosCoefficients() {
  std::array<double, kCosTerms> c{};
  for (int i = 0; i < kCosTerms; ++i)
    c[i] = (i % 2 ? -1.0 : 1.0) * inverseFactorial(2 * i);
  return c;
}
constexpr std::array<double, kSinTerms> kSin = sinCoefficients();
constexpr std::array<double, kCosTerms> kCos = cosCoefficients();

// Reduces x by the nearest multiple of 2 pi and halves the result, so the polynomials only need
// |h| <= pi/2. The double-angle formulas then rebuild sin r and cos r. Example: x = 7 gives n =
// round(1.114) = 1, r = 7 - 6.2832 = 0.7168 and h = 0.3584.
inline void sinCosInline(double x, double& s, double& c) {
  // n is x / 2 pi rounded to the nearest integer by the shift trick. This holds only while |x / 2
  // pi| < 2^51 and the rounding mode is the default.
  const double n = (x * (0.5 / std::numbers::pi) + kRoundingShift) - kRoundingShift;
  const double r = (x - n * kTwoPiHigh) - n * kTwoPiLow;  // in [-pi, pi]
  const double h = 0.5 * r;
  const double h2 = h * h;
  // Horner written out: a loop here would keep the lanes from being
  // vectorised.
  const double ps =
      ((((((((((kSin[10]) * h2 + kSin[9]) * h2 + kSin[8]) * h2 + kSin[7]) * h2 +
            kSin[6]) *
               h2 +
           kSin[5]) *
              h2 +
          kSin[4]) *
             h2 +
         kSin[3]) *
            h2 +
        kSin[2]) *
           h2 +
       kSin[1]) *
          h2 +
      kSin[0];
  const double pc =
      (((((((((((kCos[11]) * h2 + kCos[10]) * h2 + kCos[9]) * h2 + kCos[8]) * h2 +
             kCos[7]) *
                h2 +
            kCos[6]) *
               h2 +
           kCos[5]) *
              h2 +
          kCos[4]) *
             h2 +
         kCos[3]) *
            h2 +
        kCos[2]) *
           h2 +
       kCos[1]) *
          h2 +
      kCos[0];
  // ps approximates sin h / h, so sh is sin h and pc is cos h.
  const double sh = ps * h;
  s = 2.0 * sh * pc;
  // This equals cos^2 h - sin^2 h, which is cos r.
  c = (pc - sh) * (pc + sh);
}

// Twelve sums, one per real part of the six field components, each kept
// per lane.
enum Sum {
  kExRe,
  kExIm,
  kEzRe,
  kEzIm,
  kHyRe,
  kHyIm,
  kEyRe,
  kEyIm,
  kHxRe,
  kHxIm,
  kHzRe,
  kHzIm,
  kSums
};
using LaneSums = double[kSums][kRingLanes];

// One block of kRingLanes samples starting at `first`.
void addBlock(const RingSources& src, std::size_t first, double rhoP, double zP, double k,
              LaneSums& acc) {
  // Lanes never read each other's sums. Padding samples carry zero current, so they add exact
  // zeros as long as the field point is not on them.
  for (std::size_t l = 0; l < kRingLanes; ++l) {
    const std::size_t m = first + l;
    // The vector runs from the source to the field point (rhoP, 0, zP); ry is -y because the field
    // point has y = 0.
    const double rx = rhoP - src.x[m];
    const double ry = -src.y[m];
    const double rz = zP - src.z[m];
    const double r = std::sqrt(rx * rx + ry * ry + rz * rz);
    const double invR = 1.0 / r;
    const double u = invR / k;  // 1/kR
    double s, c;
    sinCosInline(k * r, s, c);
    // -j exp(-jkR) k/R, with 1/(4 pi) applied to the sums.
    const double pRe = -s * k * invR;
    const double pIm = -c * k * invR;
    // With u = 1/kR, a = 1 - ju - u^2 and b = 1 - 3ju - 3u^2. E sums ka J - kb (R.J) R; kb carries
    // 1/R^2 because R is not normalised.
    const double aRe = 1.0 - u * u, aIm = -u;
    const double bRe = 1.0 - 3.0 * u * u, bIm = -3.0 * u;
    const double kaRe = pRe * aRe - pIm * aIm, kaIm = pRe * aIm + pIm * aRe;
    const double invR2 = invR * invR;
    const double kbRe = (pRe * bRe - pIm * bIm) * invR2;
    const double kbIm = (pRe * bIm + pIm * bRe) * invR2;
    // kh = p (1 - ju) / R. It multiplies the cross product of R and J, written out below one
    // component at a time.
    const double khRe = (pRe + pIm * u) * invR, khIm = (pIm - pRe * u) * invR;

    // At phi = 0 the folded even pattern gives only Ex, Ez and Hy, which are rho, z and phi there.
    // The odd pattern below supplies Ey, Hx and Hz.
    const double jxRe = src.evenRe[0][m], jxIm = src.evenIm[0][m];
    const double jyRe = src.evenRe[1][m], jyIm = src.evenIm[1][m];
    const double jzRe = src.evenRe[2][m], jzIm = src.evenIm[2][m];
    const double djRe = rx * jxRe + ry * jyRe + rz * jzRe;
    const double djIm = rx * jxIm + ry * jyIm + rz * jzIm;
    const double bjRe = kbRe * djRe - kbIm * djIm, bjIm = kbRe * djIm + kbIm * djRe;
    acc[kExRe][l] += kaRe * jxRe - kaIm * jxIm - bjRe * rx;
    acc[kExIm][l] += kaRe * jxIm + kaIm * jxRe - bjIm * rx;
    acc[kEzRe][l] += kaRe * jzRe - kaIm * jzIm - bjRe * rz;
    acc[kEzIm][l] += kaRe * jzIm + kaIm * jzRe - bjIm * rz;
    const double cyRe = rz * jxRe - rx * jzRe, cyIm = rz * jxIm - rx * jzIm;
    acc[kHyRe][l] += khRe * cyRe - khIm * cyIm;
    acc[kHyIm][l] += khRe * cyIm + khIm * cyRe;

    const double oxRe = src.oddRe[0][m], oxIm = src.oddIm[0][m];
    const double oyRe = src.oddRe[1][m], oyIm = src.oddIm[1][m];
    const double ozRe = src.oddRe[2][m], ozIm = src.oddIm[2][m];
    const double doRe = rx * oxRe + ry * oyRe + rz * ozRe;
    const double doIm = rx * oxIm + ry * oyIm + rz * ozIm;
    const double boRe = kbRe * doRe - kbIm * doIm, boIm = kbRe * doIm + kbIm * doRe;
    acc[kEyRe][l] += kaRe * oyRe - kaIm * oyIm - boRe * ry;
    acc[kEyIm][l] += kaRe * oyIm + kaIm * oyRe - boIm * ry;
    const double cxRe = ry * ozRe - rz * oyRe, cxIm = ry * ozIm - rz * oyIm;
    const double czRe = rx * oyRe - ry * oxRe, czIm = rx * oyIm - ry * oxIm;
    acc[kHxRe][l] += khRe * cxRe - khIm * cxIm;
    acc[kHxIm][l] += khRe * cxIm + khIm * cxRe;
    acc[kHzRe][l] += khRe * czRe - khIm * czIm;
    acc[kHzIm][l] += khRe * czIm + khIm * czRe;
  }
}

// One sample: position and both patterns' Cartesian currents.
void pushSample(RingSources& s, double x, double y, double z,
                const std::complex<double> (&even)[3],
                const std::complex<double> (&odd)[3]) {
  s.x.push_back(x);
  s.y.push_back(y);
  s.z.push_back(z);
  for (int i = 0; i < 3; ++i) {
    s.evenRe[i].push_back(even[i].real());
    s.evenIm[i].push_back(even[i].imag());
    s.oddRe[i].push_back(odd[i].real());
    s.oddIm[i].push_back(odd[i].imag());
  }
}

}  // namespace

void laneSinCos(double x, double& s, double& c) { sinCosInline(x, s, c); }

// Takes the largest rhoP over the meridian distance, which is the least distance round the ring.
// An empty point list gives 0. Example: ring (1, 0) and point (3, 4) give 3 / 4.47 = 0.67.
double pathStretch(double rho, double z, const std::vector<MeridianFieldPoint>& points) {
  double stretch = 0.0;
  for (const MeridianFieldPoint& p : points) {
    stretch = std::max(stretch, p.rho / std::hypot(p.rho - rho, p.z - z));
  }
  return stretch;
}

// The count is rounded up to even so that n / 2 is a whole number of steps and phi = pi is
// sampled. Example: k rho stretch = 20.3 with margin 12 gives 21 + 12 = 33, which becomes 34.
int ringAzimuths(double k, double rho, double stretch, int margin) {
  const int n = static_cast<int>(std::ceil(k * rho * stretch)) + margin;
  return n + n % 2;
}

RingSources ringSources(const std::vector<SurfaceNode>& nodes,
                        const std::vector<BorCurrent>& currents, double k, int margin,
                        const std::vector<MeridianFieldPoint>& fieldPoints) {
  RingSources s;
  // currents is indexed alongside nodes, so it needs at least nodes.size() entries.
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const SurfaceNode& node = nodes[i];
    const BorCurrent& j = currents[i];
    const int n =
        ringAzimuths(k, node.rho, pathStretch(node.rho, node.z, fieldPoints), margin);
    const double step = 2.0 * std::numbers::pi / n;
    // Takes n / 2 + 1 samples, for example 18 for n = 34.
    for (int m = 0; m <= n / 2; ++m) {
      // The trapezoid rule over the circle, the half phi < 0 folded onto
      // this one: the two ends are their own mirror images.
      const double w =
          node.weight * node.rho * step * ((m == 0 || m == n / 2) ? 1.0 : 2.0);
      const double phi = step * m;
      const double c = std::cos(phi), sn = std::sin(phi);
      // Even: jRho cos phi along rho-hat plus jPhi sin phi along phi-hat, in x and y. Odd: rho and
      // z components go as -sin phi and the phi component as cos phi.
      const std::complex<double> even[3] = {w * (j.jRho * c * c - j.jPhi * sn * sn),
                                            w * (j.jRho + j.jPhi) * c * sn, w * j.jZ * c};
      const std::complex<double> odd[3] = {-w * (j.jRho + j.jPhi) * sn * c,
                                           w * (j.jPhi * c * c - j.jRho * sn * sn),
                                           -w * j.jZ * sn};
      pushSample(s, node.rho * c, node.rho * sn, node.z, even, odd);
    }
  }
  // Padding repeats the last point with no current: it adds exact zeros.
  const std::complex<double> none[3] = {};
  // Pads the arrays out to a multiple of kRingLanes for the block loop.
  while (s.size() % kRingLanes != 0) {
    pushSample(s, s.x.back(), s.y.back(), s.z.back(), none, none);
  }
  return s;
}

BorField ringField(const RingSources& sources, double rho, double z, double k) {
  LaneSums acc = {};
  for (std::size_t first = 0; first < sources.size(); first += kRingLanes) {
    addBlock(sources, first, rho, z, k, acc);
  }
  double total[kSums];
  // The lanes are added in a fixed order, so the result does not depend on the vector width.
  for (int i = 0; i < kSums; ++i) {
    double sum = 0.0;
    for (std::size_t l = 0; l < kRingLanes; ++l) sum += acc[i][l];
    total[i] = sum / (4.0 * std::numbers::pi);
  }
  using C = std::complex<double>;
  BorField f;
  // At phi = 0, x is rho and y is phi, so Ex gives eRho, Hy gives hPhi, Ey gives ePhi and Hx gives
  // hRho.
  f.eRho = C(total[kExRe], total[kExIm]);
  f.eZ = C(total[kEzRe], total[kEzIm]);
  f.hPhi = C(total[kHyRe], total[kHyIm]);
  f.ePhi = C(total[kEyRe], total[kEyIm]);
  f.hRho = C(total[kHxRe], total[kHxIm]);
  f.hZ = C(total[kHzRe], total[kHzIm]);
  return f;
}

}  // namespace gregorian
