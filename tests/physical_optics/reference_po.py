#!/usr/bin/env python3
"""Independent physical optics of a ring-focus Gregorian antenna by a
brute-force surface sum.

Nothing here uses the body-of-revolution reduction of the program: both
reflectors are sampled as full surfaces in three dimensions (Gauss-Legendre
along the generatrix, one even azimuth grid per surface), the field of the
subreflector's currents is computed at every sample of the main reflector by
the free-space dyadic Green's function, and the far field is the direct sum
of exp(jk r.r') over every sample, without Bessel functions.

Conventions: time factor exp(j omega t); the feed an x-polarised Huygens
source f(theta) (cos phi theta^ - sin phi phi^) exp(-jkr)/r at the feed point,
f = cos(theta/2)^P fitted to LEVEL dB at half of BEAMWIDTH; wave impedance 1;
gain 4 pi r^2 |E|^2 / (2 P_feed); co- and cross-polar by Ludwig's third
definition, x the reference polarisation.

Usage (the design's lengths in mm):
  python3 reference_po.py --ghz 12                  # the README's example
  python3 reference_po.py --ghz 5 --angles 0:20:2   # the small case of the tests
"""

import argparse
import math

import numpy as np

C_MM_GHZ = 299.792458  # mm times GHz


def geometry(F, D, Ds, psi_e):
    """The exact surfaces from the design equations in double precision."""
    q = D - Ds
    u = (1.0 + math.cos(psi_e)) / math.sin(psi_e)
    feed_height = F * D / q - Ds * u / 4.0
    dz = Ds * (u * q - 4.0 * F) / (4.0 * q)
    two_c = math.hypot(Ds / 2.0, dz)
    two_a = Ds * u / 4.0 + F * Ds / q
    a, c = two_a / 2.0, two_c / 2.0
    return dict(F=F, D=D, Ds=Ds, psi_e=psi_e, h=feed_height, e=c / a,
                l=(a - c) * (a + c) / a, tilt=math.atan2(Ds / 2.0, dz))


def feed_exponent(beamwidth_deg, level_db):
    quarter = math.radians(beamwidth_deg) / 4.0
    return -abs(level_db) / (20.0 * math.log10(math.cos(quarter)))


def gauss_panels(t0, t1, panels, order=8):
    x, w = np.polynomial.legendre.leggauss(order)
    edges = np.linspace(t0, t1, panels + 1)
    mid, half = 0.5 * (edges[1:] + edges[:-1]), 0.5 * (edges[1:] - edges[:-1])
    return (mid[:, None] + half[:, None] * x).ravel(), (half[:, None] * w).ravel()


def panels_for(speed, span, lam, ppw):
    return max(1, math.ceil(speed * span / lam * ppw / 8.0))


def surface(rho, z, n_rho, n_z, dl, azimuths):
    """Rings of the generatrix samples on one even azimuth grid: points,
    normals and area weights."""
    phi = 2.0 * math.pi * np.arange(azimuths) / azimuths
    cp, sp = np.cos(phi)[None, :], np.sin(phi)[None, :]
    pts = np.stack([rho[:, None] * cp, rho[:, None] * sp, z[:, None] + 0 * cp], -1)
    nrm = np.stack([n_rho[:, None] * cp, n_rho[:, None] * sp, n_z[:, None] + 0 * cp], -1)
    area = (dl * rho)[:, None] * (2.0 * math.pi / azimuths) + 0 * cp
    return pts.reshape(-1, 3), nrm.reshape(-1, 3), area.ravel()


def subreflector(g, lam, ppw, margin):
    k = 2 * math.pi / lam
    speed = max(np.hypot(*sub_point(g, np.linspace(0, g['psi_e'], 65))[2:]))
    psi, w = gauss_panels(0.0, g['psi_e'], panels_for(speed, g['psi_e'], lam, ppw))
    rho, z, dr, dz = sub_point(g, psi)
    s = np.hypot(dr, dz)
    # the normal towards the feed, below the surface
    n_rho, n_z = dz / s, -dr / s
    return surface(rho, z, n_rho, n_z, w * s, math.ceil(k * g['Ds'] / 2) + margin)


def sub_point(g, psi):
    den = 1.0 - g['e'] * np.cos(psi - g['tilt'])
    r = g['l'] / den
    dr = -g['l'] * g['e'] * np.sin(psi - g['tilt']) / den ** 2
    return (r * np.sin(psi), g['h'] + r * np.cos(psi),
            dr * np.sin(psi) + r * np.cos(psi), dr * np.cos(psi) - r * np.sin(psi))


def main_reflector(g, lam, ppw, margin):
    k = 2 * math.pi / lam
    a, F, rim = g['Ds'] / 2, g['F'], g['D'] / 2
    speed = math.hypot(1.0, (rim - a) / (2 * F))
    rho, w = gauss_panels(a, rim, panels_for(speed, rim - a, lam, ppw))
    slope = (rho - a) / (2 * F)
    s = np.hypot(1.0, slope)
    return surface(rho, (rho - a) ** 2 / (4 * F), -slope / s, 1.0 / s, w * s,
                   math.ceil(k * rim) + margin)


def feed_pattern(P, theta):
    return np.cos(theta / 2.0) ** P


def feed_field(P, k, centre, pts):
    """E and H of the Huygens feed at the points (Cartesian)."""
    d = pts - centre
    r = np.linalg.norm(d, axis=-1)
    rh = d / r[:, None]
    theta = np.arccos(np.clip(rh[:, 2], -1, 1))
    phi = np.arctan2(d[:, 1], d[:, 0])
    th = np.stack([np.cos(theta) * np.cos(phi), np.cos(theta) * np.sin(phi), -np.sin(theta)], -1)
    ph = np.stack([-np.sin(phi), np.cos(phi), 0 * phi], -1)
    amp = feed_pattern(P, theta) * np.exp(-1j * k * r) / r
    E = amp[:, None] * (np.cos(phi)[:, None] * th - np.sin(phi)[:, None] * ph)
    return E, np.cross(rh, E)


def radiate(obs, src, J, k, chunk=1500):
    """E and H at obs of the surface currents J (already times the area)."""
    E = np.zeros(obs.shape, complex)
    H = np.zeros(obs.shape, complex)
    for i in range(0, len(obs), chunk):
        R = obs[i:i + chunk, None, :] - src[None, :, :]
        Rn = np.linalg.norm(R, axis=-1)
        Rh = R / Rn[..., None]
        u = 1.0 / (k * Rn)
        G = np.exp(-1j * k * Rn) / (4 * math.pi * Rn)
        RJ = np.einsum('ijk,jk->ij', Rh, J)
        a = -1j * k * G * (1 - 1j * u - u * u)
        b = -1j * k * G * (1 - 3j * u - 3 * u * u)
        E[i:i + chunk] = (np.einsum('ij,jk->ik', a, J)
                          - np.einsum('ij,ijk->ik', b * RJ, Rh))
        hk = -1j * k * G * (1 - 1j * u)
        H[i:i + chunk] = np.einsum('ij,ijk->ik', hk, np.cross(Rh, J[None, :, :]))
    return E, H


def flux_in(E, H, nrm, area):
    return -0.5 * np.sum(np.real(np.einsum('ij,ij->i', np.cross(E, np.conj(H)), nrm)) * area)


class Antenna:
    def __init__(self, F, D, Ds, psi_e, beamwidth, level, ghz, ppw=8.0, margin=24):
        self.lam = C_MM_GHZ / ghz
        self.k = 2 * math.pi / self.lam
        self.g = g = geometry(F, D, Ds, psi_e)
        self.P = feed_exponent(beamwidth, level)
        self.centre = np.array([0.0, 0.0, g['h']])
        sp, sn, sa = subreflector(g, self.lam, ppw, margin)
        Ef, Hf = feed_field(self.P, self.k, self.centre, sp)
        self.sub_power = flux_in(Ef, Hf, sn, sa)
        Js = 2 * np.cross(sn, Hf) * sa[:, None]
        mp, mn, ma = main_reflector(g, self.lam, ppw, margin)
        Es, Hs = radiate(mp, sp, Js, self.k)
        self.main_power = flux_in(Es, Hs, mn, ma)
        Emf, Hmf = feed_field(self.P, self.k, self.centre, mp)
        lit = np.einsum('ij,ij->i', mn, mp - self.centre) < 0
        Hm = Hs + Hmf * lit[:, None]
        Jm = 2 * np.cross(mn, Hm) * ma[:, None]
        self.src = np.concatenate([sp, mp])
        self.J = np.concatenate([Js, Jm])
        t = np.linspace(0, math.pi, 20001)
        self.feed_power = math.pi * np.trapz(feed_pattern(self.P, t) ** 2 * np.sin(t), t)
        self.samples = (len(sp), len(mp))

    def co_cross(self, theta, phi):
        """Co- and cross-polar far field (exp(-jkr)/r off) along the directions."""
        theta, phi = np.atleast_1d(theta), np.atleast_1d(phi)
        st, ct, sp, cp = np.sin(theta), np.cos(theta), np.sin(phi), np.cos(phi)
        rh = np.stack([st * cp, st * sp, ct], -1)
        th = np.stack([ct * cp, ct * sp, -st], -1)
        ph = np.stack([-sp, cp, 0 * sp], -1)
        N = np.exp(1j * self.k * rh @ self.src.T) @ self.J
        E = -1j * self.k / (4 * math.pi) * (N - np.einsum('ij,ij->i', rh, N)[:, None] * rh)
        f = feed_pattern(self.P, theta) * np.exp(1j * self.k * self.centre[2] * ct)
        E = E + f[:, None] * (cp[:, None] * th - sp[:, None] * ph)
        co_dir = cp[:, None] * th - sp[:, None] * ph
        cross_dir = sp[:, None] * th + cp[:, None] * ph
        return np.einsum('ij,ij->i', E, co_dir), np.einsum('ij,ij->i', E, cross_dir)

    def gain_dbi(self, field):
        return 10 * np.log10(4 * math.pi * np.abs(field) ** 2 / (2 * self.feed_power))


def golden_max(f, a, b, tol=1e-9):
    r = (math.sqrt(5) - 1) / 2
    c, d = b - r * (b - a), a + r * (b - a)
    fc, fd = f(c), f(d)
    while b - a > tol:
        if fc > fd:
            b, d, fd = d, c, fc
            c = b - r * (b - a)
            fc = f(c)
        else:
            a, c, fc = c, d, fd
            d = a + r * (b - a)
            fd = f(d)
    return max(fc, fd)


def figures(ant):
    step = ant.lam / ant.g['D'] / 8.0
    theta = np.arange(0, 8.0 * ant.lam / ant.g['D'], step)
    peak = abs(ant.co_cross(0.0, 0.0)[0][0]) ** 2
    out = {}
    for name, phi in (('e', 0.0), ('h', math.pi / 2)):
        def power(t, phi=phi):
            return abs(ant.co_cross(t, phi)[0][0]) ** 2 / peak
        p = np.array([power(t) for t in theta])
        i = int(np.argmax(p < 0.5))
        lo, hi = theta[i - 1], theta[i]
        while hi - lo > 1e-12:
            mid = 0.5 * (lo + hi)
            lo, hi = (mid, hi) if power(mid) > 0.5 else (lo, mid)
        out['half_power_beamwidth_%s_deg' % name] = 2 * math.degrees(lo)
        null = i + int(np.argmax((p[i:-1] <= p[i + 1:])))
        lobe = null + int(np.argmax((p[null:-1] >= p[null + 1:])))
        out['first_sidelobe_%s_db' % name] = 10 * math.log10(
            golden_max(power, theta[lobe - 1], theta[lobe + 1]))
    cross = np.array([abs(ant.co_cross(t, math.pi / 4)[1][0]) ** 2 / peak for t in theta])
    j = int(np.argmax(cross))
    out['cross_polar_peak_db'] = 10 * math.log10(golden_max(
        lambda t: abs(ant.co_cross(t, math.pi / 4)[1][0]) ** 2 / peak,
        theta[max(j - 1, 0)], theta[j + 1]))
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--ghz', type=float, default=12.0)
    ap.add_argument('--ppw', type=float, default=8.0)
    ap.add_argument('--margin', type=int, default=24)
    ap.add_argument('--angles', default='', help='from:to:step in degrees')
    ap.add_argument('--no-figures', action='store_true')
    a = ap.parse_args()
    ant = Antenna(540.0, 1800.0, 180.0, math.radians(60.0), 110.0, 12.0, a.ghz,
                  a.ppw, a.margin)
    print('samples (sub, main):', ant.samples)
    co, _ = ant.co_cross(0.0, 0.0)
    gain = ant.gain_dbi(co[0])
    print('gain_dbi %.4f' % gain)
    print('aperture_efficiency %.5f' % (10 ** (gain / 10) / (math.pi * 1800 / ant.lam) ** 2))
    print('spillover_efficiency %.6f' % (ant.sub_power / ant.feed_power))
    print('main_spillover_efficiency %.5f' % (ant.main_power / ant.sub_power))
    if not a.no_figures:
        for key, value in figures(ant).items():
            print('%s %.5f' % (key, value))
    if a.angles:
        lo, hi, st = (float(x) for x in a.angles.split(':'))
        deg = np.arange(lo, hi + st / 2, st)
        t = np.radians(deg)
        rows = [ant.co_cross(t, np.full_like(t, phi)) for phi in (0, math.pi / 2, math.pi / 4)]
        print('angle   coE      coH      co45     cross45   (dBi)')
        for i, d in enumerate(deg):
            print('%5.2f %8.4f %8.4f %8.4f %8.4f' % (
                d, ant.gain_dbi(rows[0][0][i]), ant.gain_dbi(rows[1][0][i]),
                ant.gain_dbi(rows[2][0][i]), ant.gain_dbi(rows[2][1][i])))


if __name__ == '__main__':
    main()
