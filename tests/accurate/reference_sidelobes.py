#!/usr/bin/env python3
"""Independent reference for the beam figures over the whole of visible space.

The ring-focus example's design (F = 540, D = 1800, Ds = 180 mm, full feed
angle 120 degrees) with two feeds:

- a Gaussian beam 12 dB down at 60 degrees, at D/lambda = 1.5 and 1.0, where
  visible space ends a little after the first sidelobe and before the first
  null;
- the dialog's law, 110 degrees at 12 dB, at 12 GHz, whose first sidelobe is
  its largest;
- a measured pattern with a beam on the axis and a ring at 45 degrees
  (MEASURED_RING below, as tests/accurate/beam_test.cpp holds it), at 12 GHz,
  whose first sidelobe is not its largest.

The geometry comes from the two focal properties, as in reference_budget.py;
the measured table's level is the cubic spline in dB through its rows with a
level slope on the axis and no curvature at the last row, solved here by
mpmath's own linear algebra. The far field
    E(u) = int F(psi) sqrt(sin(psi) r |dr/dpsi|) J0(pi u 2r/D) dpsi
is summed on Gauss-Legendre nodes in t = sqrt(psi), 48 a piece, the pieces
split at the table's rows and no wider than 1/16 of the lit range. The
pattern, with the obliquity factor (1 + cos theta)/2, is sampled every 0.01
in u; each lobe is refined by findroot on the derivative. Beyond the samples
(u = 20 at 12 GHz) a lobe can be no larger than the bound from integration by
parts,
    |E(u)| <= 0.7858 (pi u 2/D)^(-4/3) (|g(a)| a^(2/3) + int |g'(r)| r^(2/3) dr),
g = F sqrt(sin(psi) / (r |dr/dpsi|)) the aperture field (0 at the rim), with
|J1(x)| <= 0.7858 x^(-1/3) (Landau); the script prints that bound at u = 20.

    python3 tests/accurate/reference_sidelobes.py      (about ten minutes)
"""
import struct

from mpmath import (besselj, cos, cot, diff, exp, fabs, findroot, hypot, log, log10,
                    matrix, lu_solve, mp, mpf, pi, radians, sin, sqrt, asin, cbrt)
from mpmath.calculus.quadrature import GaussLegendre

mp.dps = 20

MEASURED_RING = [(0, 0), (5, -1), (10, -3.9), (15, -8.7), (20, -15.4), (25, -24.1),
                 (30, -34.3), (35, -29), (40, -12), (45, -6), (50, -12.1), (55, -30.1),
                 (60, -60), (90, -60), (180, -60)]


def f32(x):
    return struct.unpack('f', struct.pack('f', float(x)))[0]


F, D, Ds = mpf(540), mpf(1800), mpf(180)
psi_e = mpf(f32(f32(120 * f32(0.01745329)) / 2))
q = D - Ds
u_cot = cot(psi_e / 2)
ring = (Ds / 2, Ds * u_cot / 4 - F * Ds / q)
two_a = Ds * u_cot / 4 + F * Ds / q
c2 = ring[0] ** 2 + ring[1] ** 2


def landing(psi):
    d = (sin(psi), cos(psi))
    r_sub = (two_a ** 2 - c2) / (2 * (two_a - (d[0] * ring[0] + d[1] * ring[1])))
    s = (r_sub * d[0], r_sub * d[1])
    w = (ring[0] - s[0], ring[1] - s[1])
    n = hypot(*w)
    w = (w[0] / n, w[1] / n)
    t = 2 * F / (1 - w[1])
    return ring[0] + t * w[0]


def gaussian(psi):
    decay = 12 * log(10) / (20 * radians(60) ** 2)
    return exp(-decay * psi * psi)


def spline_feed(rows):
    x = [radians(a) for a, _ in rows]
    y = [mpf(level) for _, level in rows]
    n = len(x)
    h = [x[i + 1] - x[i] for i in range(n - 1)]
    # Unknowns: the second derivatives m_0 .. m_(n-1); slope 0 at x_0,
    # m_(n-1) = 0.
    a = matrix(n, n)
    b = matrix(n, 1)
    a[0, 0], a[0, 1] = 2 * h[0], h[0]
    b[0] = 6 * (y[1] - y[0]) / h[0]
    for i in range(1, n - 1):
        a[i, i - 1], a[i, i], a[i, i + 1] = h[i - 1], 2 * (h[i - 1] + h[i]), h[i]
        b[i] = 6 * ((y[i + 1] - y[i]) / h[i] - (y[i] - y[i - 1]) / h[i - 1])
    a[n - 1, n - 1] = 1
    m = lu_solve(a, b)

    def level(psi):
        i = max([0] + [j for j in range(n - 1) if x[j] <= psi])
        t = (psi - x[i]) / h[i]
        s = 1 - t
        return (s * y[i] + t * y[i + 1] +
                ((s ** 3 - s) * m[i] + (t ** 3 - t) * m[i + 1]) * h[i] ** 2 / 6)

    return (lambda psi: 10 ** (level(psi) / 20)), [p for p in x if 0 < p < psi_e]


class Aperture:
    """The aperture's far field on fixed nodes."""

    def __init__(self, feed, joins):
        ends = sorted(set([mpf(0), psi_e] + joins))
        pieces = []
        for lo, hi in zip(ends, ends[1:]):
            k = int(16 * (hi - lo) / psi_e) + 1
            pieces += [(lo + (hi - lo) * i / k, lo + (hi - lo) * (i + 1) / k)
                       for i in range(k)]
        gl = GaussLegendre(mp).calc_nodes(5, mp.prec)
        self.nodes = []
        for lo, hi in pieces:
            t0, t1 = sqrt(lo), sqrt(hi)
            for x, w in gl:
                t = (t0 + t1) / 2 + (t1 - t0) / 2 * x
                psi = t * t
                r = landing(psi)
                density = feed(psi) * sqrt(sin(psi) * r * fabs(diff(landing, psi)))
                self.nodes.append((2 * r / D, density * w * (t1 - t0) / 2 * 2 * t))
        self.feed = feed

    def field(self, u):
        return sum(w * besselj(0, pi * u * rho) for rho, w in self.nodes)


def figures(aperture, size, sample_to, label):
    e0 = aperture.field(0)

    def relative(u):
        s = u / size
        return (1 + sqrt(1 - s * s)) / 2 * aperture.field(u) / e0

    step = mpf('0.01')
    samples = [(i * step, relative(i * step) ** 2)
               for i in range(int(min(size, sample_to) / step) + 1)]
    if size <= sample_to:
        samples.append((size, relative(size) ** 2))
    half = null = None
    lobes = []
    for (u0, p0), (u1, p1), (u2, p2) in zip(samples, samples[1:], samples[2:]):
        if half is None and p1 > mpf(1) / 2 >= p2:
            half = findroot(lambda x: relative(x) ** 2 - mpf(1) / 2, (u1, u2),
                            solver='anderson')
        if null is None and half is not None and p1 < p0 and p1 <= p2:
            # A real field's minimum is its zero where it changes sign.
            if relative(u0) * relative(u2) < 0:
                null = mp.re(findroot(relative, (u0, u2), solver='anderson'))
            else:
                null = mp.re(findroot(lambda x: diff(relative, x), u1))
        elif null is not None and p1 >= p0 and p1 > p2:
            at = mp.re(findroot(lambda x: diff(relative, x), u1))
            lobes.append((at, 20 * log10(fabs(relative(at)))))
    if null is not None and samples[-1][0] == size and samples[-1][1] > samples[-2][1]:
        lobes.append((size, 10 * log10(samples[-1][1])))
    deg = 180 / pi
    print(label)
    print('  half-power beamwidth deg', mp.nstr(2 * deg * asin(half / size), 15)
          if half is not None else 'beyond visible space')
    if null is None:
        print('  first null              beyond visible space')
        return
    print('  first null deg          ', mp.nstr(deg * asin(null / size), 15))
    print('  first sidelobe dB       ', mp.nstr(lobes[0][1], 15), 'at u', mp.nstr(lobes[0][0], 12))
    peak = max(lobes, key=lambda lobe: lobe[1])
    print('  largest sidelobe dB     ', mp.nstr(peak[1], 15), 'at u', mp.nstr(peak[0], 12),
          'of', len(lobes), 'lobes to u =', mp.nstr(samples[-1][0], 6))
    return e0


def tail_bound(feed, joins, u, e0):
    """The bound of |E| beyond u relative to the axis, in dB."""
    def g(psi):
        r = landing(psi)
        return feed(psi) * sqrt(sin(psi) / (r * fabs(diff(landing, psi))))

    ends = sorted(set([mpf(0), psi_e] + joins))
    # int |dg/dpsi| r^(2/3) dpsi, in t = sqrt(psi) where g is smooth at the rim.
    variation = sum(mp.quad(lambda t: fabs(diff(g, t * t)) * 2 * t * cbrt(landing(t * t) ** 2),
                            [sqrt(lo), sqrt(hi)]) for lo, hi in zip(ends, ends[1:]))
    inner = fabs(g(psi_e)) * cbrt(landing(psi_e) ** 2)
    kappa = pi * u * 2 / D
    return 20 * log10(mpf('0.7858') * kappa ** (-mpf(4) / 3) * (inner + variation) / fabs(e0))


gaussian_aperture = Aperture(gaussian, [])
for size in (mpf('1.5'), mpf(1)):
    figures(gaussian_aperture, size, 2, 'Gaussian 12 dB at 60 degrees, D/lambda = %s' % size)


def beamwidth_law(psi):
    """The dialog's law: 12 dB at half of 110 degrees, cos(psi/2)^P."""
    exponent = -mpf(12) / (20 * log10(cos(radians(110) / 4)))
    return cos(psi / 2) ** exponent


wavelength = mpf('299.792458') / 12
e0 = figures(Aperture(beamwidth_law, []), D / wavelength, 20,
             'The dialog\'s law, 110 degrees at 12 dB, 12 GHz')
print('  bound of every lobe beyond u = 20, dB',
      mp.nstr(tail_bound(beamwidth_law, [], 20, e0), 6))

measured, joins = spline_feed(MEASURED_RING)
e0 = figures(Aperture(measured, joins), D / wavelength, 20,
             'Measured ring at 45 degrees, 12 GHz')
print('  bound of every lobe beyond u = 20, dB', mp.nstr(tail_bound(measured, joins, 20, e0), 6))
