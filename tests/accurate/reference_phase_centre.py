#!/usr/bin/env python3
"""Independent reference for a feed whose phase centre lies off the feed point.

The ring-focus example's design (F = 540, D = 1800, Ds = 180 mm, full feed
angle 120 degrees), a Gaussian feed 12 dB down at 60 degrees, at 12 GHz, its
phase centre delta along the axis from the feed point (positive towards the
subreflector) for delta = 0, +-0.25 and +-0.5 wavelengths.

Each ray leaves the displaced point P at the feed angle psi. The subreflector
is the ellipse |X - F1| + |X - F2| = 2a (foci at the feed point and on the
ring focus, from the design equations as in reference_budget.py); the ray
meets it where findroot solves that equation along the ray, and reflects
about the gradient of |X - F1| + |X - F2|. The main reflector is the parabola
|X - F2| = z - (F2z - 2F) (focus on the ring, directrix 2F below it); the ray
meets it where findroot solves that, and reflects about its gradient. The ray
ends on the plane of the main reflector's rim. The aperture field follows the
power in each ray tube, |A|^2 r dr = |F|^2 sin(psi) dpsi (r on that plane,
dr/dpsi by numerical differentiation), its phase -k times the path from P to
the plane. The spillover counts the feed's power outside the cone from P to
the subreflector's rim. Rays that land inside Ds/2 meet the subreflector's
back: their power counts, their field does not (printed also as if they were
lit, which is the figure without that shadow).

    python3 tests/accurate/reference_phase_centre.py      (about a minute)
"""
import struct

from mpmath import (atan2, cos, cot, diff, exp, expj, fabs, findroot, hypot, log, mp, mpf,
                    pi, quad, radians, sin, sqrt)

mp.dps = 20


def f32(x):
    return struct.unpack('f', struct.pack('f', float(x)))[0]


F, D, Ds = mpf(540), mpf(1800), mpf(180)
psi_e = mpf(f32(f32(120 * f32(0.01745329)) / 2))
wavelength = mpf('299.792458') / 12
k = 2 * pi / wavelength
q = D - Ds
u = cot(psi_e / 2)
# The feed point at the origin; the ring focus and the ellipse's major axis.
ring = (Ds / 2, Ds * u / 4 - F * Ds / q)
two_a = Ds * u / 4 + F * Ds / q
directrix = ring[1] - 2 * F
aperture_plane = ring[1] - F + (D / 2 - Ds / 2) ** 2 / (4 * F)
decay = 12 * log(10) / (20 * radians(60) ** 2)


def feed(psi):
    return exp(-decay * psi * psi)


def reflect(d, n):
    length = hypot(*n)
    n = (n[0] / length, n[1] / length)
    dot = d[0] * n[0] + d[1] * n[1]
    return (d[0] - 2 * dot * n[0], d[1] - 2 * dot * n[1])


def trace(delta, psi):
    """Landing radius on the rim's plane and path length from P."""
    p = (mpf(0), delta)
    d = (sin(psi), cos(psi))

    def along(s, v):
        return (p[0] + s * v[0], p[1] + s * v[1])

    def focal_sum(s):
        x = along(s, d)
        return hypot(*x) + hypot(x[0] - ring[0], x[1] - ring[1]) - two_a

    s = findroot(focal_sum, (mpf(1), mpf(200)), solver='anderson')
    x = along(s, d)
    to1 = hypot(*x)
    to2 = hypot(x[0] - ring[0], x[1] - ring[1])
    d2 = reflect(d, (x[0] / to1 + (x[0] - ring[0]) / to2, x[1] / to1 + (x[1] - ring[1]) / to2))

    def parabola(t):
        y = (x[0] + t * d2[0], x[1] + t * d2[1])
        return hypot(y[0] - ring[0], y[1] - ring[1]) - (y[1] - directrix)

    t = findroot(parabola, (mpf(1), mpf(3000)), solver='anderson')
    m = (x[0] + t * d2[0], x[1] + t * d2[1])
    w = hypot(m[0] - ring[0], m[1] - ring[1])
    d3 = reflect(d2, ((m[0] - ring[0]) / w, (m[1] - ring[1]) / w - 1))
    rest = (aperture_plane - m[1]) / d3[1]
    return m[0] + rest * d3[0], s + t + rest


def budget(fraction):
    delta = fraction * wavelength
    rim = (two_a ** 2 - ring[0] ** 2 - ring[1] ** 2) / (
        2 * (two_a - (sin(psi_e) * ring[0] + cos(psi_e) * ring[1])))
    edge = atan2(rim * sin(psi_e), rim * cos(psi_e) - delta)
    axial = trace(delta, mpf(0))[1]
    edge_lands = trace(delta, edge)[0]
    lit = edge if edge_lands >= Ds / 2 else findroot(
        lambda psi: trace(delta, psi)[0] - Ds / 2, (edge / 2, edge), solver='anderson')

    def amplitude(psi):
        r = trace(delta, psi)[0]
        return feed(psi) * sqrt(sin(psi) * r * fabs(diff(lambda x: trace(delta, x)[0], psi)))

    def field(psi):
        return amplitude(psi) * expj(-k * (trace(delta, psi)[1] - axial))

    lit_field = quad(field, [0, lit / 2, lit])
    lit_amplitude = quad(amplitude, [0, lit / 2, lit])
    shadow_field = quad(field, [lit, edge]) if lit < edge else 0
    cone = quad(lambda psi: feed(psi) ** 2 * sin(psi), [0, edge])
    whole = quad(lambda psi: feed(psi) ** 2 * sin(psi), [0, pi / 2, pi])
    spill = cone / whole
    illumination = lit_amplitude ** 2 / ((D / 2) ** 2 / 2 * cone)
    phase = abs(lit_field) ** 2 / lit_amplitude ** 2
    print('delta = %s wavelength (%s mm)' % (mp.nstr(fraction, 3), mp.nstr(delta, 12)))
    print('  cone to the rim, deg  ', mp.nstr(edge * 180 / pi, 15))
    print('  edge ray lands at r   ', mp.nstr(edge_lands, 12))
    print('  spillover             ', mp.nstr(spill, 15))
    print('  illumination          ', mp.nstr(illumination, 15))
    print('  phase                 ', mp.nstr(phase, 15))
    print('  aperture              ', mp.nstr(spill * illumination * phase, 15))
    if lit < edge:
        unshadowed = abs(lit_field + shadow_field) ** 2 / ((D / 2) ** 2 / 2 * cone)
        print('  aperture, no shadow   ', mp.nstr(spill * unshadowed, 15))


for fraction in ('0', '-0.25', '0.25', '-0.5', '0.5'):
    budget(mpf(fraction))
