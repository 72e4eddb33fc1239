#!/usr/bin/env python3
"""Independent reference for the efficiency budget of the ring-focus example.

The design F = 540, D = 1800, Ds = 180 (mm), full feed angle 120 degrees,
the feed cos(psi/2)^P with P fitted to 12 dB at half of 110 degrees, at
12 GHz. The geometry is derived here afresh from the two focal properties
(the ellipse as the locus |P| + |P - F2| = 2a, the parabola as the locus
equidistant from its focus and its directrix plane), the slope of the ray
map by numerical differentiation, every integral by tanh-sinh quadrature
and the beam by root finding on the pattern, all in 30-digit arithmetic.
A phase centre off the feed point: reference_phase_centre.py; the beam over
the whole of visible space: reference_sidelobes.py.

    python3 tests/accurate/reference_budget.py
"""
import struct

from mpmath import (besselj, cos, cot, diff, findroot, hypot, log, log10, mp, mpf, pi,
                    quad, sin, sqrt, exp, fabs, radians)

mp.dps = 30


def f32(x):
    return struct.unpack('f', struct.pack('f', float(x)))[0]


F, D, Ds = mpf(540), mpf(1800), mpf(180)
# The design's half angle as the program holds it: 120 degrees times the
# single-precision degree factor, halved, in single precision.
psi_e = mpf(f32(f32(120 * f32(0.01745329)) / 2))
wavelength = mpf(299.792458) / 12  # mm
exponent = -mpf(12) / (20 * log10(cos(radians(110) / 4)))

q = D - Ds
u = cot(psi_e / 2)
ring = (Ds / 2, Ds * u / 4 - F * Ds / q)   # second focus, feed at the origin
two_a = Ds * u / 4 + F * Ds / q
c2 = ring[0] ** 2 + ring[1] ** 2            # (2c)^2


def landing(psi):
    """Aperture radius of the feed ray at psi."""
    d = (sin(psi), cos(psi))
    # |R d - F2| = 2a - R  =>  R = ((2a)^2 - (2c)^2) / (2 (2a - d.F2))
    r_sub = (two_a ** 2 - c2) / (2 * (two_a - (d[0] * ring[0] + d[1] * ring[1])))
    s = (r_sub * d[0], r_sub * d[1])
    w = (ring[0] - s[0], ring[1] - s[1])
    n = hypot(*w)
    w = (w[0] / n, w[1] / n)
    # From the focus along w to the parabola: |P - F2| = P.z - (F2.z - 2F).
    t = 2 * F / (1 - w[1])
    return ring[0] + t * w[0]


def slope(psi):
    return diff(landing, psi)


def feed(psi):
    return cos(psi / 2) ** exponent


def amplitude_density(psi):
    return feed(psi) * sqrt(sin(psi) * landing(psi) * fabs(slope(psi)))


def split(a, b):
    return [a, (a + b) / 2, b]


amp = quad(amplitude_density, split(0, psi_e))
power = quad(lambda p: feed(p) ** 2 * sin(p), split(0, psi_e))
spill = 1 - cos(psi_e / 2) ** (2 * (exponent + 1))
illum = amp ** 2 / ((D / 2) ** 2 / 2 * power)
print('exponent P              ', mp.nstr(exponent, 20))
print('feed half angle (rad)   ', mp.nstr(psi_e, 20))
print('spillover               ', mp.nstr(spill, 17))
print('illumination            ', mp.nstr(illum, 17))
print('aperture                ', mp.nstr(spill * illum, 17))
print('gain dBi                ', mp.nstr(10 * log10(spill * illum * (pi * D / wavelength) ** 2), 17))

# A central obstruction of diameter 300.
psi_b = findroot(lambda p: landing(p) - 150, psi_e * 0.9)
blocked = quad(amplitude_density, split(psi_b, psi_e))
print('blockage, Db = 300      ', mp.nstr((1 - blocked / amp) ** 2, 17))

# rms surface error 0.5 mm.
print('surface, sigma 0.5      ', mp.nstr(exp(-(4 * pi * mpf('0.5') / wavelength) ** 2), 17))

# The beam, flat phase, no obstruction beyond the subreflector's shadow.
size = D / wavelength
mp.dps = 20


def pattern(uu):
    return quad(lambda p: amplitude_density(p) * besselj(0, pi * uu * 2 * landing(p) / D),
                split(0, psi_e))


e0 = pattern(0)


def relative(uu):
    s = uu / size
    return (1 + sqrt(1 - s * s)) / 2 * pattern(uu) / e0


u_half = findroot(lambda x: relative(x) ** 2 - mpf(1) / 2, 0.6)
u_null = findroot(relative, 1.4)
u_lobe = findroot(lambda x: diff(relative, x), 1.9)
deg = 180 / pi
print('half-power beamwidth deg', mp.nstr(2 * deg * mp.asin(u_half / size), 15))
print('first null deg          ', mp.nstr(deg * mp.asin(u_null / size), 15))
print('first sidelobe dB       ', mp.nstr(20 * log10(fabs(relative(u_lobe))), 15))
