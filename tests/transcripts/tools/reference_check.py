#!/usr/bin/env python3
"""Independent double-precision check of the numbers in scripted sessions.

What it checks: for each case folder given (tests/transcripts/<case>), it walks
input.txt through the dialog (the order of questions and reads of the program),
recomputes every result from the design equations in double precision, and
compares each number of the expected report log, the expected export files and
the result lines of the expected console with that reference:

  - dimension block, G3 subtended angle, machining depths: closed forms;
    the subreflector profile at a radius by root finding on the exact ellipse;
  - aperture illumination: the exact ray map theta(r) of the two reflectors
    (root finding, no spline), the amplitude sqrt(sin(theta)|dtheta/dr|/r),
    the feed cos(theta/2)^P, spillover 10 log10(1 - cos(psi/2)^(2(P+1))),
    taper efficiency 2(int a r dr)^2 / (rmax^2 int a^2 r dr) by Gauss-Legendre
    quadrature in t = sqrt(theta) (smooth there; no discretisation to speak of);
  - patterns: E(k) = int a J0(k rho) rho drho by the same quadrature, with J0
    from (1/pi) int_0^pi cos(x sin t) dt (trapezoidal rule, spectrally exact),
    U-space referred to the largest |E| of the distribution so far, angular
    pattern referred to E(0), directivity 10 log10((pi D/lambda)^2) + losses.

An F or I field passes when it is within one unit of its last printed digit of
the exact value. Where it is not, the field is compared again with the
program's own discretisation done in double precision with the exact map
(201 radii, Simpson/STINT, exact J0): agreement with that within one unit means
the difference is the discretisation of the method, not a fault; it is listed.
E fields (export files: ten digits of a single-precision value) are compared
relative to the design size; radii there are checked digit for digit.

Run:  python3 tests/transcripts/tools/reference_check.py [-v] tests/transcripts/<case> ...
(-v lists every field that needed the 201-sample comparison)
Plain python3, no third-party packages. Exit status 1 on any failure.
"""

import math
import re
import struct
import sys
from decimal import Decimal
from pathlib import Path

C_LIGHT = 0.299792458  # metres times GHz
DEG = math.pi / 180.0
UNITS = {1: (" in", 0.0254), 2: (" ft", 0.3048), 3: (" mm", 0.001), 4: ("  m", 1.0)}


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


# ---------------------------------------------------------------- quadrature

def gauss_legendre(n):
    nodes, weights = [], []
    for i in range(1, n + 1):
        x = math.cos(math.pi * (i - 0.25) / (n + 0.5))
        for _ in range(100):
            p0, p1 = 1.0, x
            for k in range(2, n + 1):
                p0, p1 = p1, ((2 * k - 1) * x * p1 - (k - 1) * p0) / k
            dp = n * (x * p1 - p0) / (x * x - 1.0)
            dx = p1 / dp
            x -= dx
            if abs(dx) < 1e-16:
                break
        nodes.append(x)
        weights.append(2.0 / ((1.0 - x * x) * dp * dp))
    return nodes, weights


GL = gauss_legendre(160)


def j0(x, n=96):
    """J0 by the trapezoidal rule on (1/pi) int_0^pi cos(x sin t) dt."""
    if abs(x) > 0.6 * n:
        n = int(abs(x) / 0.6) + 1
    s = 0.5 * (1.0 + math.cos(0.0))  # ends: t = 0 and t = pi both give cos(0)
    for i in range(1, n):
        s += math.cos(x * math.sin(math.pi * i / n))
    return s / n


def bisect(fn, lo, hi, iterations=200):
    flo = fn(lo)
    for _ in range(iterations):
        mid = 0.5 * (lo + hi)
        fm = fn(mid)
        if (fm > 0) == (flo > 0):
            lo, flo = mid, fm
        else:
            hi = mid
        if hi - lo < 1e-15:
            break
    return 0.5 * (lo + hi)


# ------------------------------------------------------------------- design

class Design:
    def __init__(self, F, D, Ds, typed, previous_half_angle):
        self.F, self.D, self.Ds = F, D, Ds
        if typed > 0:
            self.fd = typed
            self.psi = 2.0 * math.atan(0.25 / typed)
        elif typed < 0:
            self.psi = -typed * DEG / 2.0
            self.fd = 0.25 / math.tan(self.psi / 2.0)
        else:
            self.fd = 0.0
            self.psi = previous_half_angle
        q = D - Ds
        u = (1.0 + math.cos(self.psi)) / math.sin(self.psi)
        self.V = F * D / q - Ds * u / 4.0
        tilt = math.atan(2.0 / (u - 4.0 * F / q))
        g = Ds / (4.0 * math.sin(tilt))
        theta_main = 2.0 * math.atan(q / (4.0 * F))
        self.feed_to_sub = 2.0 * g * math.cos(tilt) + Ds / (2.0 * math.tan(theta_main))
        major = Ds * u / 4.0 + F * Ds / q
        minor = math.sqrt(major ** 2 - (2.0 * g) ** 2)
        self.ring = Ds / 2.0
        self.focus_axis = F - self.V
        self.depth = q * q / (16.0 * F)
        self.feed_angle_deg = 2.0 * self.psi / DEG
        self.tilt = tilt
        self.two_c = math.sqrt(major ** 2 - minor ** 2)
        self.e = self.two_c / major
        self.P = ((1.0 - self.e ** 2) * self.two_c / self.e ** 2) / 2.0
        zs = [self.polar(th) * math.cos(th)
              for th in ((i * self.feed_angle_deg / 400.0) * DEG for i in range(233))]
        self.z_min = min(zs)
        self.z_max = max(0.0, max(zs))
        self.sub_top = self.z_max + self.V
        self.last_sample_angle = 232 * self.feed_angle_deg / 400.0 * DEG

    def polar(self, theta):
        """Distance from the feed to the subreflector along a ray at theta."""
        return self.e * self.P / (1.0 - self.e * math.cos(theta - self.tilt))

    def profile_z(self, rho):
        """Axial distance from the feed of the subreflector at radius rho."""
        theta = bisect(lambda t: self.polar(t) * math.sin(t) - rho,
                       0.0, 1.5 * self.last_sample_angle)
        return self.polar(theta) * math.cos(theta)

    def main_height(self, r):
        return (r - self.Ds / 2.0) ** 2 / (4.0 * self.F)


# ----------------------------------------------------------------- aperture

class Aperture:
    """The exact ray map of a design and the integrals over its aperture."""

    def __init__(self, d):
        self.d = d
        self.alpha = math.atan2(d.ring, d.focus_axis)
        self.rmax = d.D / 2.0
        lo, hi = -0.3, d.psi + 0.3
        assert self.radius(lo) > self.radius(0.0) > self.radius(d.psi) > self.radius(hi)
        self.theta_rim = bisect(lambda t: self.radius(t) - d.D / 2.0, lo, hi)
        self.theta_inner = bisect(lambda t: self.radius(t) - d.Ds / 2.0, lo, hi)
        ta = math.sqrt(max(0.0, self.theta_rim))
        tb = math.sqrt(self.theta_inner)
        # Quadrature nodes in t = sqrt(theta): the factor sqrt(sin theta) is smooth there.
        self.nodes = []
        for x, w in zip(*GL):
            t = 0.5 * (ta + tb) + 0.5 * (tb - ta) * x
            theta = t * t
            jac = 0.5 * (tb - ta) * w * 2.0 * t
            r = self.radius(theta)
            slope = abs(self.slope(theta))
            assert self.slope(theta) < 0.0
            self.nodes.append((theta, r, jac * math.sqrt(math.sin(theta) * r * slope),
                               jac * math.sin(theta)))
        # The program's sampling: 201 equally spaced radii, exact map.
        self.samples = []
        for i in range(201):
            r = d.Ds / 2.0 + i * (d.D - d.Ds) / 400.0
            theta = bisect(lambda t: self.radius(t) - r, lo, hi)
            sine = math.sin(theta)
            g = math.sqrt(sine / (abs(self.slope(theta)) * r)) if sine > 0 else 0.0
            self.samples.append((r, theta, g))

    def radius(self, theta):
        d = self.d
        R = d.e * d.P / (1.0 - d.e * math.cos(theta - self.alpha))
        zs, rhos = R * math.cos(theta), R * math.sin(theta)
        beta = math.atan2(d.ring - rhos, zs - d.focus_axis)
        return d.ring + 2.0 * d.F * math.tan(beta / 2.0)

    def slope(self, theta, h=1e-5):
        return (self.radius(theta + h) - self.radius(theta - h)) / (2.0 * h)


def feed_exponent(beamwidth, level):
    c = math.cos(beamwidth * DEG / 4.0)
    if c <= 0.0 or c == 1.0:  # beyond the model, or a zero beamwidth: isotropic
        return 0.0
    return -abs(level) / (20.0 * math.log10(c))


def spillover_db(psi, P):
    return 10.0 * math.log10(1.0 - math.cos(psi / 2.0) ** (2.0 * (P + 1.0)))


def stint_equal(y, h):
    s = sum(y[i] + 4 * y[i + 1] + y[i + 2] for i in range(0, len(y) - 2, 2))
    return s * h / 3.0


class Illumination:
    """One feed on an aperture: exact values and the 201-sample method."""

    def __init__(self, ap, P):
        self.ap, self.P = ap, P
        feed = lambda th: math.cos(th / 2.0) ** P
        self.w1 = [(th, r, feed(th) * a) for th, r, a, _ in ap.nodes]
        i1 = sum(w for _, _, w in self.w1)
        i2 = sum(feed(th) ** 2 * b for th, _, _, b in ap.nodes)
        self.taper = 10.0 * math.log10(2.0 * i1 * i1 / (ap.rmax ** 2 * i2))
        self.e0 = i1
        rs = [r for r, _, _ in ap.samples]
        amps = [feed(th) * g for _, th, g in ap.samples]
        h = rs[1] - rs[0]
        s1 = stint_equal([a * r for a, r in zip(amps, rs)], h)
        s2 = stint_equal([a * a * r for a, r in zip(amps, rs)], h)
        self.taper_discrete = 10.0 * math.log10(2.0 * s1 * s1 / (ap.rmax ** 2 * s2))
        self.discrete = [(r / ap.rmax, a) for r, a in zip(rs, amps)]
        self.hrho = h / ap.rmax
        self.e0_discrete = self.integral_discrete(0.0)

    def integral(self, k):
        if k == 0.0:
            return self.e0
        return sum(w * j0(k * r / self.ap.rmax) for _, r, w in self.w1)

    def integral_discrete(self, k):
        y = [a * rho * (j0(k * rho) if k else 1.0) for rho, a in self.discrete]
        return stint_equal(y, self.hrho)


def db20(ratio):
    return 20.0 * math.log10(ratio) if ratio > 0 else -math.inf


# ------------------------------------------------------------------- dialog

class Answers:
    def __init__(self, text):
        self.lines = text.split("\n")
        self.i = 0

    def line(self):
        if self.i >= len(self.lines):
            raise EOFError("input ends")
        self.i += 1
        return self.lines[self.i - 1]

    def numbers(self, n):
        values = []
        while len(values) < n:
            values += [t for t in re.split(r"[ ,]+", self.line().strip()) if t]
        return [float(v) for v in values[:n]]

    def number(self):
        return self.numbers(1)[0]

    def yes(self):
        for ch in self.line()[:20]:
            if ch in "yYsSdDjJ":
                return True
            if ch in "nN":
                return False
        return False

    def unit(self):
        while True:
            code = int(self.number())
            if code in UNITS:
                return code


def stepped_count(start, stop, step, addend):
    """(stop - start)/step + addend in single precision, truncated."""
    a, b, s = f32(start), f32(stop), f32(step)
    if s == 0.0:
        return 0
    q = f32(f32(b - a) / s)
    c = f32(q + f32(addend))
    return int(c) if math.isfinite(c) and abs(c) < 2 ** 31 else 0


def fixed(w, d, ref, kind, alt=None):
    return ("F", w, d, ref, kind, alt)


class Walk:
    """Runs the dialog on the answers and lists the expected lines."""

    def __init__(self, answers):
        self.a = answers
        self.log = []        # expected lines of the report log
        self.console = []    # result lines that also reach the console, in order
        self.files = {}      # export file name -> expected lines
        self.half_angle = 0.0

    def both(self, lines):
        self.log += lines
        self.console += lines

    def run(self):
        a = self.a
        self.log_name = a.line()[:70].rstrip()
        while True:
            F = a.number()
            if F <= 0:
                break
            D = a.number()
            while True:
                Ds = a.number()
                if Ds <= 0:
                    break
                self.design_pass(F, D, Ds, a.number())

    def design_pass(self, F, D, Ds, typed):
        a = self.a
        d = Design(F, D, Ds, typed, self.half_angle)
        self.half_angle = d.psi
        self.log += [[""], [" Displaced axis Gregorian single offset dimensions"], [""],
                     [" Supplement to Kestrovan by Dravelin"],
                     [" Main reflector focal length", fixed(9, 4, F, "input")],
                     [" Subreflector diameter:     ", fixed(9, 4, Ds, "input")],
                     [" Main diameter:             ", fixed(9, 4, D, "input")],
                     [" Feed half subtended angle: ", fixed(9, 2, d.psi / DEG, "design")]]
        rows = [(" Effective f/D:       ", 5, d.fd), (" Focus Axis length:   ", 3, d.focus_axis),
                (" Main Vertex to feed: ", 3, d.V), (" Feed to subreflect.: ", 3, d.feed_to_sub),
                (" Main diameter:       ", 3, D), (" Main reflector depth:", 3, d.depth),
                (" Subreflector dia:    ", 3, Ds), (" Vertex to subr. Top: ", 3, d.sub_top),
                (" Axis tilt:           ", 2, d.tilt / DEG),
                (" Feed subtended angle:", 2, d.feed_angle_deg),
                (" Ellipse 2*C:         ", 3, d.two_c), (" Eccentricity:        ", 5, d.e)]
        self.both([[""]] + [[label, fixed(9, n, v, "design")] for label, n, v in rows])

        if a.yes():
            start, stop, step = a.numbers(3)
            lines = [[""], [" Subreflector dimensions"], ["   Diameter   Depth   "]]
            for i in range(stepped_count(start, stop, step, 1.3)):
                dia = f32(f32(i * f32(step)) + f32(start))
                lines.append([fixed(10, 3, dia, "input"),
                              fixed(9, 3, d.profile_z(dia / 2.0) - d.z_min, "machining")])
            self.both(lines)
        self.table_export(d, "sub")
        self.champ_export(d, "sub")
        self.table_export(d, "main")
        self.champ_export(d, "main")

        self.both([[""], [" Aperture distribution calculations"]])
        ap = Aperture(d)
        while a.yes():
            beamwidth, level = a.numbers(2)
            self.console.append([" Subreflector subtended angle: ",
                                 fixed(8, 3, 2.0 * d.psi / DEG, "design")])
            P = feed_exponent(beamwidth, level)
            ill = Illumination(ap, P)
            spill = spillover_db(d.psi, P)
            self.log.append([" Feed Beamwidth: ", fixed(8, 2, beamwidth, "input"),
                             " Level (dB): ", fixed(8, 2, level, "input")])
            self.both([[" Spillover Loss dB = ", fixed(8, 3, spill, "losses")],
                       [" Amplitude Taper   = ",
                        fixed(8, 3, ill.taper, "losses", ill.taper_discrete)]])
            self.uspace(ill)
            self.angular(d, ill, spill)
        if a.yes():
            self.sweep(d, ap)

    def export_sweep(self):
        start, stop, count = self.a.numbers(3)
        count = int(count)
        step = f32(f32(f32(stop) - f32(start)) / f32(count - 1)) if count != 1 else math.nan
        radii = [f32(f32(f32(start) + f32(k * step)) / 2.0) for k in range(max(count, 0))]
        return start, stop, count, radii

    def table_export(self, d, which):
        a = self.a
        question_yes = a.yes()
        if not question_yes:
            return
        name = a.line()[:70].rstrip()
        start, stop, count, radii = self.export_sweep()
        head = (" Displaced axis subreflector inner dia: " if which == "sub"
                else " Displaced axis reflector inner dia: ")
        lines = [[head, fixed(8, 3, start, "input"), " outer: ", fixed(8, 3, stop, "input")],
                 [("I", 4, count), ("I", 4, 1), ("I", 4, 1 if which == "sub" else 0)]]
        for r in radii:
            z = d.profile_z(r) + d.V if which == "sub" else d.main_height(r)
            lines.append([("R", 18, r), ("E", 18, 10, z, d.D)])
        self.files[name] = lines

    def champ_export(self, d, which):
        a = self.a
        if not a.yes():
            return
        name = a.line()[:70].rstrip()
        label = UNITS[a.unit()][0]
        lines = [["z_focal_point   real_variable"], ["("], ["  value    : 0.0"], [")"], [""]]
        start, stop, count, radii = self.export_sweep()
        prefix = "zsub" if which == "sub" else "zmain"
        for k, r in enumerate(radii[:999], 1):
            z = d.profile_z(r) if which == "sub" else d.main_height(r) - d.V
            lines += [[f"{prefix}{k}   real_variable"], ["("],
                      ["   value    : ", ("P", 13, 6, z, d.D)], [")"], [""]]
        obj = "ring_focus_sub_reflector" if which == "sub" else "ring_focus_main_reflector"
        lines += [[obj + "  spline_circ_sym_reflector"], ["("],
                  ['  z_offset         : "ref(z_focal_point)"' + label + ","],
                  ["  length_unit      :" + label + ","], ["  nodes            : table"],
                  ["    ("]]
        for k, r in enumerate(radii[:999], 1):
            lines.append(["    ", ("P", 13, 6, r, 0.0), f'   "ref({prefix}{k})"'])
        lines += [["    )"], [")"], [""]]
        self.files[name] = lines

    def uspace(self, ill):
        a = self.a
        peak = peak_discrete = 0.0  # the largest |E| of this distribution so far
        while a.yes():
            start, stop, step = a.numbers(3)
            n = stepped_count(start, stop, step, 1.4)
            assert n <= 1000000, "range refusal not modelled"
            us = [f32(f32(start) + f32(i * f32(step))) for i in range(n)]
            values = [(u, ill.integral(math.pi * abs(u)), ill.integral_discrete(math.pi * abs(u)))
                      for u in us]
            for _, e, ed in values:
                peak = max(peak, abs(e))
                peak_discrete = max(peak_discrete, abs(ed))
            lines = [[" Sin(Theta)*dia/wavel  Amplitude dB"]]
            for u, e, ed in values:
                lines.append([fixed(16, 4, u, "input"),
                              fixed(16, 3, floor240(abs(e) / peak), "uspace",
                                    floor240(abs(ed) / peak_discrete))])
            self.both(lines)

    def angular(self, d, ill, spill):
        a = self.a
        while a.yes():
            frequency = a.number()
            label, metres = UNITS[a.unit()]
            lam = C_LIGHT / (frequency * metres) if frequency != 0 else math.inf
            directivity = (10.0 * math.log10((math.pi * d.D / lam) ** 2)
                           if lam != math.inf else -math.inf) + spill + ill.taper
            directivity_discrete = directivity - ill.taper + ill.taper_discrete
            self.both([[" Main diameter:       ", fixed(9, 3, d.D, "input"), label],
                       [" Frequency (GHz):     ", fixed(9, 4, frequency, "input")],
                       [" Directivity:         ",
                        fixed(9, 2, directivity, "directivity", directivity_discrete),
                        " dB without diffraction loss"]])
            start, stop, step = a.numbers(3)
            n = stepped_count(start, stop, step, 1.4)
            normalised = a.yes()
            lines = [] if normalised else [[""],
                                           [" Without Diffraction Loss from Finite Subreflector"]]
            lines += [[""], [" Pattern Angle  Amplitude dB"]]
            for i in range(n):
                theta = f32(f32(start) + f32(i * f32(step)))
                k = math.pi * d.D * math.sin(abs(theta) * DEG) / lam
                level = db20(abs(ill.integral(k) / ill.e0))
                level_discrete = db20(abs(ill.integral_discrete(k) / ill.e0_discrete))
                if not normalised:
                    level += directivity
                    level_discrete += directivity_discrete
                lines.append([fixed(12, 4, theta, "input"),
                              fixed(13, 2, level, "angular", level_discrete)])
            self.both(lines)

    def sweep(self, d, ap):
        a = self.a
        while True:
            choice = int(a.number())
            if choice in (1, 2):
                break
        fixed_value = a.number()
        start, stop, step = a.numbers(3)
        if choice == 1:
            lines = [[""], [" Beamwidth level dB = ", fixed(8, 2, fixed_value, "input")],
                     [" Beamwidth  Spillover  Taper Loss   Total"]]
        else:
            lines = [[""], [" Beamwidth = ", fixed(8, 2, fixed_value, "input")],
                     [" Edge Taper Spillover  Taper Loss   Total"]]
        for i in range(stepped_count(start, stop, step, 1.4)):
            x = f32(f32(i * f32(step)) + f32(start))
            P = feed_exponent(x, fixed_value) if choice == 1 else feed_exponent(fixed_value, x)
            ill = Illumination(ap, P)
            spill = spillover_db(d.psi, P)
            lines.append([fixed(8, 2, x, "input"), fixed(11, 3, spill, "sweep"),
                          fixed(12, 3, ill.taper, "sweep", ill.taper_discrete),
                          fixed(10, 3, spill + ill.taper, "sweep",
                                spill + ill.taper_discrete)])
        self.both(lines)


def floor240(ratio):
    return 20.0 * math.log10(ratio) if ratio > 1e-12 else -240.0


# ---------------------------------------------------------------- comparing

def parse_number(text):
    t = text.strip()
    words = {"Infinity": math.inf, "-Infinity": -math.inf, "Inf": math.inf,
             "-Inf": -math.inf, "NaN": math.nan}
    if t in words:
        return words[t]
    try:
        return float(t)
    except ValueError:
        return None


def e_format(value, digits):
    """E18.10 layout of a value: 0.dddd...E+xx, from its exact decimal."""
    if value == 0:
        return "0." + "0" * digits + "E+00"
    dec = Decimal(value)
    exponent = dec.adjusted() + 1
    mant = dec.scaleb(-exponent).quantize(Decimal(1).scaleb(-digits))
    if abs(mant) >= 1:
        exponent += 1
        mant = dec.scaleb(-exponent).quantize(Decimal(1).scaleb(-digits))
    sign = "-" if mant < 0 else ""
    return f"{sign}0.{str(abs(mant))[2:]}E{exponent:+03d}"


class Checker:
    def __init__(self):
        self.worst = {}      # kind -> largest deviation from the exact value, in units
        self.worst_method = {}  # kind -> largest deviation from the discretised method
        self.worst_e = 0.0
        self.explained = []
        self.failures = []

    def note(self, table, kind, dev):
        table[kind] = max(table.get(kind, 0.0), dev)

    def line(self, where, expected, actual):
        pos = 0
        for item in expected:
            if isinstance(item, str):
                if actual[pos:pos + len(item)] != item:
                    return self.fail(where, f"text {item!r} not at column {pos}", actual)
                pos += len(item)
                continue
            if item[0] == "I":
                _, w, v = item
                if actual[pos:pos + w] != f"{v:{w}d}":
                    return self.fail(where, f"integer {v}", actual)
                pos += w
                continue
            if item[0] == "R":  # a single-precision radius, digit for digit
                _, w, v = item
                if actual[pos:pos + w] != f"{e_format(v, 10):>{w}}":
                    return self.fail(where, f"radius {e_format(v, 10)}", actual)
                pos += w
                continue
            if item[0] in ("E", "P"):
                if item[0] == "E":
                    _, w, _, ref, scale = item
                else:
                    _, w, _, ref, scale = item
                field = actual[pos:pos + w]
                value = float(field)
                dev = abs(value - ref) / max(abs(ref), scale, 1e-30)
                self.worst_e = max(self.worst_e, dev)
                if dev > 2e-6:
                    return self.fail(where, f"{field.strip()} vs {ref:.10g}", actual)
                pos += w
                continue
            _, w, dgt, ref, kind, alt = item
            field = actual[pos:pos + w]
            pos += w
            if len(field) != w:
                return self.fail(where, "short line", actual)
            value = parse_number(field)
            if value is None:
                return self.fail(where, f"unreadable field {field!r}", actual)
            unit = 10.0 ** -dgt
            if not math.isfinite(ref) or not math.isfinite(value):
                if not (value == ref or (math.isnan(value) and math.isnan(ref))):
                    self.fail(where, f"{field.strip()} vs {ref}", actual)
                continue
            dev = abs(value - ref) / unit
            self.note(self.worst, kind, dev)
            if alt is not None:
                self.note(self.worst_method, kind, abs(value - alt) / unit)
            if dev > 1.0 + 1e-6:
                if alt is not None and abs(value - alt) / unit <= 1.0 + 1e-6:
                    self.explained.append(f"{where}: {field.strip()} exact {ref:.5f}, "
                                          f"201-sample method {alt:.5f} ({kind})")
                else:
                    self.fail(where, f"{field.strip()} vs exact {ref:.6f}"
                              + (f", method {alt:.6f}" if alt is not None else ""), actual)
        if pos != len(actual):
            self.fail(where, f"line is {len(actual)} characters, expected {pos}", actual)

    def fail(self, where, what, actual):
        self.failures.append(f"{where}: {what}\n    {actual!r}")

    def lines(self, where, expected, actual):
        if len(expected) != len(actual):
            self.fail(where, f"{len(actual)} lines, expected {len(expected)}", "")
        for i, (e, a) in enumerate(zip(expected, actual), 1):
            self.line(f"{where}:{i}", e, a)


def check_case(case, checker):
    case = Path(case)
    walk = Walk(Answers((case / "input.txt").read_text()))
    walk.run()
    files = case / "expected" / "files"
    log = (files / walk.log_name).read_text().split("\n")
    assert log[-1] == "", "log must end with a line end"
    checker.lines(f"{case.name}/{walk.log_name}", walk.log, log[:-1])
    for name, expected in walk.files.items():
        text = (files / name).read_text().split("\n")
        checker.lines(f"{case.name}/{name}", expected, text[:-1])
    names = {p.name for p in files.iterdir()}
    if names != set(walk.files) | {walk.log_name}:
        checker.fail(case.name, f"files {sorted(names)}", "")
    # Result lines on the console: the same, in order, each ending a console line
    # (a result written right after a prompt continues the prompt's line).
    console = (case / "expected" / "console.txt").read_text().split("\n")
    at = 0
    for expected in walk.console:
        probe = Checker()
        while at < len(console):
            line = console[at]
            width = sum(len(i) if isinstance(i, str) else i[1] for i in expected)
            probe.failures = []
            probe.line("", expected, line[len(line) - width:] if width else "")
            at += 1
            if not probe.failures:
                break
        else:
            checker.fail(f"{case.name}/console.txt", f"missing result line {expected}", "")
            break
    return walk


def self_test():
    checks = [
        (j0(1.0), 0.7651976865579666), (j0(8.0), 0.1716508071375539),
        (j0(2.404825557695773), 0.0), (j0(30.0), -0.08636798358104),
        (feed_exponent(40, 10), 75.2045), (feed_exponent(60, 12), 39.8506),
        (feed_exponent(100, 10), 11.7029),
        (spillover_db(45.24 * DEG, 0.0), -8.299),
    ]
    tolerances = [1e-13, 1e-13, 1e-13, 1e-13, 5e-5, 5e-5, 5e-5, 5e-4]
    for (got, want), tol in zip(checks, tolerances):
        assert abs(got - want) <= tol, (got, want)
    # Gauss-Legendre on a smooth integral: int_0^1 cos(10 x) dx.
    s = sum(0.5 * w * math.cos(10 * (0.5 + 0.5 * x)) for x, w in zip(*GL))
    assert abs(s - math.sin(10) / 10) < 1e-14


def main(cases, verbose):
    self_test()
    checker = Checker()
    for case in cases:
        check_case(case, checker)
    for kind in sorted(checker.worst):
        method = checker.worst_method.get(kind)
        extra = f", from the 201-sample method {method:.2f}" if method is not None else ""
        print(f"{kind:12s} largest deviation from exact: {checker.worst[kind]:.2f} unit(s){extra}")
    if checker.worst_e:
        print(f"export heights largest relative deviation: {checker.worst_e:.2e}")
    if checker.explained:
        print(f"{len(checker.explained)} field(s) off the exact value by more than one unit "
              "agree with the 201-sample method" + (":" if verbose else " (-v lists them)"))
    if verbose:
        for line in checker.explained:
            print("  ", line)
    for line in checker.failures:
        print("FAIL", line)
    print("FAILED" if checker.failures else "all values agree")
    return 1 if checker.failures else 0


if __name__ == "__main__":
    arguments = [a for a in sys.argv[1:] if a != "-v"]
    if not arguments:
        sys.exit(__doc__)
    sys.exit(main(arguments, "-v" in sys.argv[1:]))
