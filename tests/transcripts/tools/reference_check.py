#!/usr/bin/env python3
"""Independent double-precision check of scripted sessions.

For each case folder given (tests/transcripts/<case>: input.txt and expected/)
it walks input.txt through the dialog as the program runs it (every prompt,
every answer asked again, the end of the run), builds the whole expected
console, report log and export files with every number recomputed from the
design equations in double precision, and compares them with expected/:
console.txt, files/* (exactly the files a run in an empty folder leaves),
status (0 when absent) and stderr.txt (empty when absent).

How the numbers are recomputed:

  - dimension block, subreflector subtended angle, machining depths: closed
    forms in IEEE arithmetic (a division by zero gives an infinity, inf - inf
    a NaN), from the typed values rounded to single precision as the program
    reads them; the subreflector profile at a radius by root finding on the
    exact ellipse. The design equations are evaluated a second time with
    every intermediate value rounded to single precision, only to see which
    values leave the program's number range (F = 1e38 overflows F*D);
  - aperture illumination: the exact ray map theta(r) of the two reflectors
    (root finding, no spline), the amplitude sqrt(sin(theta)|dtheta/dr|/r),
    the feed cos(theta/2)^P, spillover 10 log10(1 - cos(psi/2)^(2(P+1))),
    taper efficiency 2(int a r dr)^2 / (rmax^2 int a^2 r dr) by Gauss-Legendre
    quadrature in t = sqrt(theta) (smooth there; no discretisation to speak of);
  - patterns: E(k) = int a J0(k rho) rho drho by the same quadrature, with J0
    from (1/pi) int_0^pi cos(x sin t) dt (trapezoidal rule, spectrally exact),
    U-space referred to the largest |E| of the distribution so far, angular
    pattern referred to E(0), directivity 10 log10((pi D/lambda)^2) + losses;
  - where the program integrates its 201 samples (taper, patterns), the same
    method is also done here in double precision with the exact map (201
    radii, Simpson/STINT, exact J0).

When a field passes:

  - a value the program only passes on (a typed answer, a stepped abscissa, an
    export radius) is a single-precision value and must match digit for digit;
  - an F field must be laid out as Fw.d lays out its own value, and lie within
    half a unit of its last digit of the value computed here, give or take the
    program's single-precision error (SIZE_ERROR of the largest quantity in
    the formula; for pattern levels INTEGRAL_ERROR, amplified by how far the
    level lies below E(0)). Values of the 201-sample method are compared with
    that method, and the method in turn must stay within its discretisation
    allowance of the exact value (METHOD_LOSS_DB, METHOD_INTEGRAL);
  - an E or 1PE field (export heights) likewise, to half a unit of its last
    digit give or take SIZE_ERROR;
  - a non-finite value must be printed as the word its formula gives
    (Infinity, -Infinity or NaN, shortened to Inf when the field is narrow);
    a finite value too wide for its field must be asterisks.

What it does not check (each such field must still be a well-formed field of
its layout, and they are counted in the summary as "form only"):

  - values that depend on the aperture of a design whose geometry is not
    finite or leaves the single-precision range on the way (taper, U-space
    and angular levels, directivity, sweep taper and total): the ray map does
    not exist there;
  - machining depths and export heights of a design that leaves the
    single-precision range on the way: the program's are those of a spline
    through overflowed samples (an ellipse that is not finite has a NaN
    profile, and that is checked);
  - pattern rows whose J0 argument k (at the rim) is not finite or exceeds
    K_MAX: 201 samples do not resolve J0 there, nor does the quadrature here.

What the walk cannot follow makes the case fail rather than pass unchecked:
finite values that differ between the two precisions only because an
intermediate value overflows (e.g. the axis tilt when F = 1e38: the double
value is compared, and would fail if they printed apart); subreflector heights at radii outside the sampled profile (negative, or past
the 233rd sample), where the program extends the end cubics of its spline and
the exact ellipse is compared; single-precision overflow inside the feed and
pattern formulas (only the design equations and the directivity's wavenumber
are evaluated in single precision too); file names outside the run's folder
other than /dev/full and /dev/null.

The answers the dialog refuses and asks for again are listed in one place,
REFUSALS below; add a rule there when the program gains one.

Run:  python3 tests/transcripts/tools/reference_check.py tests/transcripts/<case> ...
(--input=FILE before a case folder takes its answers from FILE instead of
the folder's input.txt: the examples/ answer files are checked so.)
Plain python3, no third-party packages. Exit status 1 on any failure.
"""

import math
import os
import re
import struct
import sys
from decimal import Decimal
from pathlib import Path

C_LIGHT = 0.299792458  # metres times GHz
DEG = math.pi / 180.0
UNITS = {1: (" in", 0.0254), 2: (" ft", 0.3048), 3: (" mm", 0.001), 4: ("  m", 1.0)}
INF, NAN = math.inf, math.nan


# ------------------------------------------------------- IEEE arithmetic
# Python raises where IEEE arithmetic gives an infinity or a NaN; the program
# prints those, so the formulas below use these instead.

def div(a, b):
    try:
        return a / b
    except ZeroDivisionError:
        if math.isnan(a) or a == 0.0:
            return NAN
        return math.copysign(INF, a) * math.copysign(1.0, b)


def sqrt(x):
    return math.sqrt(x) if x >= 0.0 else NAN  # a negative or NaN argument


def sin(x):
    return math.sin(x) if math.isfinite(x) else NAN


def cos(x):
    return math.cos(x) if math.isfinite(x) else NAN


def tan(x):
    return math.tan(x) if math.isfinite(x) else NAN


def log10(x):
    if x > 0.0:
        return math.log10(x)
    return -INF if x == 0.0 else NAN


def power(base, exponent):
    try:
        return math.pow(base, exponent)
    except ValueError:
        return NAN
    except OverflowError:
        return INF


def f32(x):
    """x rounded to single precision; past the largest float, an infinity."""
    if not math.isfinite(x):
        return x
    if abs(x) >= 2.0 ** 128 - 2.0 ** 103:  # halfway past the largest float
        return math.copysign(INF, x)
    return struct.unpack("f", struct.pack("f", x))[0]


def next_f32(x, towards):
    bits = struct.unpack("<i", struct.pack("<f", x))[0]
    up = (towards > x) == (x >= 0.0)
    return struct.unpack("<f", struct.pack("<i", bits + (1 if up else -1)))[0]


def nearest_f32(text):
    """The single-precision value nearest to a decimal, as strtof gives it."""
    d = float(text)  # the nearest double
    x = f32(d)
    if math.isfinite(x) and x != d:
        # Rounding twice can only err when the double lies on a float midpoint.
        other = next_f32(x, d)
        if d - x == other - d:
            exact = Decimal(text)
            if abs(exact - Decimal(other)) < abs(exact - Decimal(x)):
                x = other
    return x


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

FLT_MAX = struct.unpack("<f", b"\xff\xff\x7f\x7f")[0]


class Design:
    """The design equations in double precision, or with every intermediate
    value rounded to single precision (single=True): that second evaluation
    only tells which values leave the program's number range."""

    def __init__(self, F, D, Ds, typed, previous_half_angle, single=False):
        self.F, self.D, self.Ds = F, D, Ds
        terms = []  # the intermediate values, to see whether single precision holds them

        def t(x):
            terms.append(x)
            return f32(x) if single else x

        if typed > 0:
            self.fd = typed
            self.psi = t(2.0 * t(math.atan(t(div(0.25, typed)))))
        elif typed < 0:
            self.psi = t(t(-typed * DEG) / 2.0)
            self.fd = t(div(0.25, t(tan(t(self.psi / 2.0)))))
        else:
            self.fd = 0.0
            self.psi = previous_half_angle
        q = t(D - Ds)
        u = t(div(t(1.0 + t(cos(self.psi))), t(sin(self.psi))))
        self.V = t(t(div(t(F * D), q)) - t(t(Ds * u) / 4.0))
        # The direction of the focal ring seen from the feed: past 90 degrees
        # when the ring lies behind the feed (u < 4F/q).
        tilt = t(math.atan2(2.0, t(u - t(div(t(4.0 * F), q)))))
        g = t(div(Ds, t(4.0 * t(sin(tilt)))))
        theta_main = t(2.0 * t(math.atan(t(div(q, t(4.0 * F))))))
        self.feed_to_sub = t(t(t(2.0 * g) * t(cos(tilt)))
                             + t(div(Ds, t(2.0 * t(tan(theta_main))))))
        major = t(t(t(Ds * u) / 4.0) + t(div(t(F * Ds), q)))
        minor = t(sqrt(t(t(major * major) - t(t(2.0 * g) * t(2.0 * g)))))
        self.focus_axis = t(F - self.V)
        self.depth = t(div(t(q * q), t(16.0 * F)))
        self.feed_angle_deg = t(t(2.0 * self.psi) / DEG)
        self.tilt = tilt
        self.two_c = t(sqrt(t(t(major * major) - t(minor * minor))))
        self.e = t(div(self.two_c, major))
        e2 = t(self.e * self.e)
        self.P = t(t(div(t(t(1.0 - e2) * self.two_c), e2)) / 2.0)
        # The extremes of 233 samples; a NaN sample never replaces one kept,
        # and the tracking starts from 100000 and 0.
        self.z_min, self.z_max = 100000.0, 0.0
        for i in range(233):
            theta = (i * self.feed_angle_deg / 400.0) * DEG
            z = t(t(self.polar(theta)) * t(cos(theta)))
            self.z_min = z if z < self.z_min else self.z_min
            self.z_max = z if z > self.z_max else self.z_max
        self.sub_top = t(self.z_max + self.V)
        self.last_sample_angle = 232 * self.feed_angle_deg / 400.0 * DEG
        self.finite = all(math.isfinite(v) for v in (
            F, D, Ds, self.psi, self.V, tilt, self.two_c, self.e, self.P))
        # Past the single-precision range the program's formulas give
        # infinities (and NaNs from them) where the double values are finite.
        self.beyond_single = any(math.isfinite(x) and abs(x) > FLT_MAX for x in terms)
        self.checkable = self.finite and not self.beyond_single

    def polar(self, theta):
        """Distance from the feed to the subreflector along a ray at theta."""
        return div(self.e * self.P, 1.0 - self.e * cos(theta - self.tilt))

    def profile_z(self, rho):
        """Axial distance from the feed of the subreflector at radius rho."""
        if not all(math.isfinite(v) for v in (self.e, self.P, self.tilt, self.psi, rho)):
            return NAN  # the profile of an ellipse that does not exist
        theta = bisect(lambda t: self.polar(t) * math.sin(t) - rho,
                       0.0, 1.5 * self.last_sample_angle)
        return self.polar(theta) * math.cos(theta)

    def main_height(self, r):
        offset = r - self.Ds / 2.0
        return div(offset * offset, 4.0 * self.F)


# ----------------------------------------------------------------- aperture

class Aperture:
    """The exact ray map of a design and the integrals over its aperture."""

    def __init__(self, d):
        self.d = d
        self.ring = d.Ds / 2.0
        self.alpha = math.atan2(self.ring, d.focus_axis)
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
        beta = math.atan2(self.ring - rhos, zs - d.focus_axis)
        return self.ring + 2.0 * d.F * math.tan(beta / 2.0)

    def slope(self, theta, h=1e-5):
        return (self.radius(theta + h) - self.radius(theta - h)) / (2.0 * h)


def feed_exponent(beamwidth, level):
    c = cos(beamwidth * DEG / 4.0)
    if c <= 0.0 or c == 1.0:  # beyond the model, or a zero beamwidth: isotropic
        return 0.0
    return div(-abs(level), 20.0 * log10(c))


def spillover_db(psi, P):
    return 10.0 * log10(1.0 - power(cos(psi / 2.0), 2.0 * (P + 1.0)))


def stint_equal(y, h):
    s = sum(y[i] + 4 * y[i + 1] + y[i + 2] for i in range(0, len(y) - 2, 2))
    return s * h / 3.0


class Illumination:
    """One feed on an aperture: exact values and the 201-sample method."""

    def __init__(self, ap, P):
        self.ap, self.P = ap, P
        feed = lambda th: power(math.cos(th / 2.0), P)
        self.w1 = [(th, r, feed(th) * a) for th, r, a, _ in ap.nodes]
        i1 = sum(w for _, _, w in self.w1)
        i2 = sum(feed(th) ** 2 * b for th, _, _, b in ap.nodes)
        self.taper = 10.0 * log10(div(2.0 * i1 * i1, ap.rmax ** 2 * i2))
        self.e0 = i1
        rs = [r for r, _, _ in ap.samples]
        amps = [feed(th) * g for _, th, g in ap.samples]
        h = rs[1] - rs[0]
        s1 = stint_equal([a * r for a, r in zip(amps, rs)], h)
        s2 = stint_equal([a * a * r for a, r in zip(amps, rs)], h)
        self.taper_discrete = 10.0 * log10(div(2.0 * s1 * s1, ap.rmax ** 2 * s2))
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


# The largest J0 argument at the rim for which a pattern value is recomputed.
K_MAX = 1000.0


def resolved(k):
    return math.isfinite(k) and abs(k) <= K_MAX


def db20(ratio):
    return 20.0 * log10(ratio)


def floor240(ratio):
    return 20.0 * math.log10(ratio) if ratio > 1e-12 else -240.0  # NaN too


def stepped_count(start, stop, step, addend):
    """(stop - start)/step + addend in single precision, truncated; a count
    that is not finite or lies outside 32 bits gives no rows."""
    q = f32(div(f32(stop - start), step))
    c = f32(q + f32(addend))
    return int(c) if math.isfinite(c) and -2.0 ** 31 <= c < 2.0 ** 31 else 0


def shortest(x):
    """A single-precision value as the warnings show it: the shortest digits
    that read back to it, fixed or exponent form, whichever is shorter (fixed
    on a tie); non-finite values as the reports show them."""
    if math.isnan(x):
        return "NaN"
    if math.isinf(x):
        return "-Infinity" if x < 0 else "Infinity"
    if x == 0.0:
        return "-0" if math.copysign(1.0, x) < 0 else "0"
    for p in range(1, 10):
        text = f"{abs(x):.{p}e}" if p > 1 else f"{abs(x):.0e}"
        if f32(float(text)) == abs(x):
            break
    digits, exponent = text.split("e")
    digits = digits.replace(".", "").rstrip("0") or "0"
    e = int(exponent)
    sign = "-" if x < 0 else ""
    scientific = digits[0] + ("." + digits[1:] if len(digits) > 1 else "") + \
        f"e{'-' if e < 0 else '+'}{abs(e):02d}"
    if e >= len(digits) - 1:
        fixed_form = digits + "0" * (e - len(digits) + 1)
    elif e >= 0:
        fixed_form = digits[:e + 1] + "." + digits[e + 1:]
    else:
        fixed_form = "0." + "0" * (-e - 1) + digits
    return sign + (scientific if len(scientific) < len(fixed_form) else fixed_form)


def warning(text):
    return f"gregorian: warning: {text}\n"


# ------------------------------------------------------------ the keyboard

MAX_LINE = 65536


class Fatal(Exception):
    """The run ends with status 2 and this message on standard error."""


def shown_text(text, shown):
    """Typed text in a message, read as UTF-8 (the text holds one character
    per byte): C0 and C1 controls, DEL and bytes that are no valid UTF-8 as
    \\xNN, at most `shown` bytes cut between characters, "..." marking a cut."""
    data = text.encode("latin-1")
    out = []
    at = 0
    while at < len(data):
        taken, escaped = 1, True
        for length in (1, 2, 3, 4):
            try:
                character = data[at:at + length].decode("utf-8")
            except UnicodeDecodeError:
                continue
            taken, escaped = length, ord(character) < 0x20 or 0x7F <= ord(character) <= 0x9F
            break
        if at + taken > shown:
            break
        piece = data[at:at + taken]
        out.append("".join(f"\\x{b:02x}" for b in piece) if escaped
                   else piece.decode("latin-1"))
        at += taken
    return "".join(out) + ("..." if at < len(data) else "")


def shown_name(name):
    return shown_text(name, 80)


def quoted(token):
    """A token in an error message, at most 40 bytes of it shown."""
    return '"' + shown_text(token, 40) + '"'


REAL = re.compile(r"[+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[EeDd][+-]?[0-9]+)?")
INTEGER = re.compile(r"[+-]?[0-9]+")


def parse_real(token):
    if not REAL.fullmatch(token):
        return None
    return nearest_f32(re.sub("[EeDd]", "E", token))


def parse_integer(token):
    if not INTEGER.fullmatch(token):
        return None
    value = int(token)
    return value if -2 ** 31 <= value < 2 ** 31 else None


class Keyboard:
    """Standard input as the program reads it, one line at a time."""

    def __init__(self, data, before_read):
        self.lines = data.decode("latin-1").split("\n")
        if self.lines[-1] == "":  # the end of the last line, not a line
            self.lines.pop()
        self.next = 0
        self.before_read = before_read

    def line(self, what):
        self.before_read()
        if self.next >= len(self.lines):
            raise Fatal(f"end of input while reading the {what} (standard input)")
        line = self.lines[self.next]
        self.next += 1
        if line.endswith("\r"):
            line = line[:-1]
        if len(line) > MAX_LINE:
            raise Fatal(f"input line longer than {MAX_LINE} characters while reading "
                        f"the {what} (standard input)")
        return line

    def name(self, what):
        return self.line(what).rstrip(" ")

    def yes(self):
        for ch in self.line("yes/no answer")[:20]:
            if ch in "yYsSdDjJ":
                return True
            if ch in "nN":
                return False
        return False

    def numbers(self, what, kinds):
        """Values of the given kinds ('r' real, 'i' integer), over as many
        lines as needed; the rest of the last line is dropped."""
        values, tokens = [], []
        for kind in kinds:
            while not tokens:
                tokens = [t for t in re.split(r"[ \t,]+", self.line(what)) if t]
            token = tokens.pop(0)
            value = parse_real(token) if kind == "r" else parse_integer(token)
            if value is None:
                noun = "number" if kind == "r" else "integer"
                raise Fatal(f"unreadable {noun} {quoted(token)} for the {what} (standard input)")
            values.append(value)
        return values


# ================================================================ REFUSALS
# Answers the dialog refuses and then asks for again, prompt included. One
# rule per line: the answer it applies to (the name the program gives that
# read in its error messages), a test of the answer as read (a name, or the
# list of numbers), and what the console shows before the prompt comes again
# (a line, or "" when the prompt simply comes again). The rules of one answer
# are tried in order and the first that holds refuses. A test may read the
# session: walk.log_place (where the report log is), walk.section (the
# section asking: "machining", "table export", "spline export", "U-space",
# "angular", "sweep").

MAX_ROWS = 1000000
MAX_NODES = 999


def too_many_rows(start, stop, step, addend):
    """A finite count above the row limit, one past 32 bits included; a
    count that is not finite is no excess (it gives no rows)."""
    c = f32(f32(div(f32(stop - start), step)) + f32(addend))
    return math.isfinite(c) and c >= MAX_ROWS + 1


TOO_MANY = f" Too many points: at most {MAX_ROWS:7d} per table"
NUL_NAME = " A file name cannot hold a NUL character; choose another name."

REFUSALS = [
    ("report log name", lambda name, walk: name == "", ""),
    ("report log name", lambda name, walk: "\0" in name, NUL_NAME),
    ("export file name", lambda name, walk: name == "", ""),
    ("export file name", lambda name, walk: "\0" in name, NUL_NAME),
    ("export file name", lambda name, walk: locate(name) == walk.log_place,
     " That file is the report log; choose another name."),
    ("length unit", lambda v, walk: v[0] not in UNITS, ""),
    ("sweep choice", lambda v, walk: v[0] not in (1, 2), ""),
    ("machining diameters", lambda v, walk: too_many_rows(*v, 1.3), TOO_MANY),
    ("U range", lambda v, walk: too_many_rows(*v, 1.4), TOO_MANY),
    ("angle range", lambda v, walk: too_many_rows(*v, 1.4), TOO_MANY),
    ("sweep range", lambda v, walk: too_many_rows(*v, 1.4), TOO_MANY),
    ("export diameters",
     lambda v, walk: walk.section == "spline export" and v[2] > MAX_NODES,
     f" Too many nodes: a spline object holds at most {MAX_NODES}"),
    ("export diameters", lambda v, walk: v[2] > MAX_ROWS, TOO_MANY),
]


def refusal(what, answer, walk):
    for name, test, shown in REFUSALS:
        if name == what and test(answer, walk):
            return shown
    return None


# ============================================================ the run's files
# The transcripts run in an empty folder: a plain name is a file in it, a
# name inside a folder cannot be created (there are none), and the devices
# below stand for themselves.

DEVICES = {"/dev/full": "No space left on device", "/dev/null": None}


def locate(name):
    """('folder', file) for a file of the run's folder, ('device', path),
    ('missing', name) for a name whose folder does not exist, or
    ('directory', name) for the folder itself."""
    if name.startswith("/"):
        if name in DEVICES:
            return ("device", name)
        raise NotImplementedError(f"file name {name!r} outside the run's folder")
    parts = [p for p in name.split("/") if p not in ("", ".")]
    if ".." in parts or parts and name.endswith("/"):
        raise NotImplementedError(f"file name {name!r}")
    if not parts:
        return ("directory", name)
    return ("folder", parts[0]) if len(parts) == 1 else ("missing", name)


class OpenFile:
    def __init__(self, name, role, place):
        self.name, self.role, self.place = name, role, place
        self.items = []
        self.unflushed = False

    def line(self, *items):
        self.items += list(items) + ["\n"]
        self.unflushed = True

    def lines(self, lines):
        for line in lines:
            self.line(*line)

    def flush(self):
        if self.unflushed and self.place[0] == "device" and DEVICES[self.place[1]]:
            raise Fatal(f"cannot write the {self.role} ({shown_name(self.name)}): "
                        f"{DEVICES[self.place[1]]}")
        self.unflushed = False


# Tolerances of an F field (see Checker.field). The program computes in single
# precision: its values may be off the exact ones by some units of the 24-bit
# mantissa of the largest quantity in their formula, SIZE_ERROR of it.
SIZE_ERROR = 1e-6
# Its pattern integrals are sums of 201 single-precision terms of the size of
# E(0): a level in dB may be off by DB * INTEGRAL_ERROR times the
# sensitivity (how many times E(0) exceeds the integrals the level divides).
DB = 20.0 / math.log(10.0)
INTEGRAL_ERROR = 2e-6
# The 201-sample method departs from the exact value by its discretisation:
# a few thousandths of a dB in a loss (METHOD_LOSS_DB), and relative to E(0)
# by METHOD_INTEGRAL in a pattern integral. Measured on the cases: at most
# 0.0026 dB and 6.5e-5.
METHOD_LOSS_DB = 0.005
METHOD_INTEGRAL = 1e-4


def fixed(w, d, ref, kind, method=None, size=1.0, sensitivity=0.0):
    """An F field of a computed value: ref exact, method the 201-sample
    method's value (None when the program's method is exact), size the
    largest quantity in its formula, sensitivity that of a pattern level."""
    return ("F", w, d, ref, kind, method, size, sensitivity)


def in_range(w, d, value, in_single, size=1.0):
    """A design value: the double-precision one, or the non-finite one the
    program's single precision gives."""
    if math.isfinite(value) and math.isfinite(in_single):
        return fixed(w, d, value, "design", size=size)
    return fixed(w, d, in_single, "design")


def typed(w, d, value):
    """A value the program only passes on: shown digit for digit."""
    return ("F", w, d, value, "input", None, 0.0, 0.0)


def unchecked(w, d, kind, layout="F"):
    """A value this check cannot compute: only its form is checked."""
    return ("U", w, d, kind, layout)


# ------------------------------------------------------------------- dialog

class Walk:
    """Runs the dialog on the answers and builds the expected outputs."""

    def __init__(self, data):
        self.kb = Keyboard(data, self.before_read)
        self.console = []    # items of the whole console text
        self.log = None      # the report log, once open
        self.files = []      # every file opened, in order
        self.log_place = None
        self.section = None
        self.half_angle = 0.0
        self.status, self.stderr = 0, ""
        self.warnings = ""   # standard error before any fatal error
        self.export = None   # the export file being written

    # The program flushes the log (and the console) before every read.
    def before_read(self):
        if self.log is not None:
            self.log.flush()

    def say(self, *items):
        self.console += list(items)

    def both(self, lines):
        for line in lines:
            self.log.line(*line)
            self.say(*line, "\n")

    def ask(self, prompt, what, read):
        """A prompt and its answer, asked again while a refusal rule holds."""
        while True:
            self.say(prompt)
            answer = read(what)
            shown = refusal(what, answer, self)
            if shown is None:
                return answer
            if shown:
                self.say(shown + "\n")

    def reals(self, prompt, what, n=1):
        values = self.ask(prompt, what, lambda w: self.kb.numbers(w, "r" * n))
        return values if n > 1 else values[0]

    def yes(self, question):
        self.say(question)
        return self.kb.yes()

    def open(self, name, role):
        place = locate(name)
        if place[0] in ("missing", "directory"):
            reason = "No such file or directory" if place[0] == "missing" else "Is a directory"
            raise Fatal(f"cannot create the {role} ({shown_name(name)}): {reason}")
        opened = OpenFile(name, role, place)
        self.files.append(opened)
        return opened

    def run(self):
        try:
            self.session()
            self.stderr = self.warnings
        except Fatal as failure:
            self.status, self.stderr = 2, self.warnings + f"gregorian: {failure}\n"
            # An export is written under a temporary name and takes its own
            # only when complete: one that failed leaves nothing.
            if self.export is not None and self.export.place[0] == "folder":
                self.files.remove(self.export)
            if self.log is not None:
                try:
                    self.log.flush()
                except Fatal:
                    pass  # the first failure is the one reported

    def session(self):
        name = self.ask(" Enter output file ", "report log name", self.kb.name)
        self.log = self.open(name, "report log")
        self.log_place = self.log.place
        while True:
            self.say(" Displaced axis Gregorian single offset dimensions\n")
            F = self.reals(" Enter main reflector focal length (0 terminates) ", "focal length")
            if F <= 0:
                break
            D = self.reals(" Enter parabola diameter ", "main diameter")
            while self.design_pass(F, D):
                pass
        self.say("Stop - Program terminated.\n")
        self.log.flush()

    def design_pass(self, F, D):
        Ds = self.reals(" Enter subreflector diameter (.LE. 0 new f/D) ",
                        "subreflector diameter")
        if Ds <= 0:
            return False
        typed_fd = self.reals(" Enter effective f/D (or -feed subtended angle) ",
                              "f/D or feed angle")
        d = Design(F, D, Ds, typed_fd, self.half_angle)
        # Where the program's single precision overflows, the value it gives
        # is the non-finite one of the single-precision evaluation.
        ds = Design(F, D, Ds, typed_fd, self.half_angle, single=True)
        self.half_angle = d.psi
        self.log.lines([[""], [" Displaced axis Gregorian single offset dimensions"], [""],
                        [" Supplement to Kestrovan by Dravelin"],
                        [" Main reflector focal length", typed(9, 4, F)],
                        [" Subreflector diameter:     ", typed(9, 4, Ds)],
                        [" Main diameter:             ", typed(9, 4, D)],
                        [" Feed half subtended angle: ",
                         in_range(9, 2, d.psi / DEG, ds.psi / DEG)]])
        rows = [(" Effective f/D:       ", 5, d.fd), (" Focus Axis length:   ", 3, d.focus_axis),
                (" Main Vertex to feed: ", 3, d.V), (" Feed to subreflect.: ", 3, d.feed_to_sub),
                (" Main diameter:       ", 3, D), (" Main reflector depth:", 3, d.depth),
                (" Subreflector dia:    ", 3, Ds), (" Vertex to subr. Top: ", 3, d.sub_top),
                (" Axis tilt:           ", 2, d.tilt / DEG),
                (" Feed subtended angle:", 2, d.feed_angle_deg),
                (" Ellipse 2*C:         ", 3, d.two_c), (" Eccentricity:        ", 5, d.e)]
        size = max(abs(F), abs(D), 1.0)
        singles = [ds.fd, ds.focus_axis, ds.V, ds.feed_to_sub, D, ds.depth, Ds, ds.sub_top,
                   ds.tilt / DEG, ds.feed_angle_deg, ds.two_c, ds.e]
        self.both([[""]] + [[label, typed(9, n, v) if v in (D, Ds) and vs == v
                             else in_range(9, n, v, vs, size)]
                            for (label, n, v), vs in zip(rows, singles)])
        # Every value of the design counts, printed or not: the directrix
        # is lost (0/0) when 2c rounds to 0 while every printed value stays
        # finite.
        self.design_warnings(F, D, Ds, ds, singles + [ds.psi, ds.P])

        self.section = "machining"
        if self.yes(" Output subreflector machining dimensions? "):
            start, stop, step = self.reals(" Enter diameter  start,stop,step ",
                                           "machining diameters", 3)
            lines = [[""], [" Subreflector dimensions"], ["   Diameter   Depth   "]]
            for i in range(stepped_count(start, stop, step, 1.3)):
                dia = f32(f32(i * step) + start)
                lines.append([typed(10, 3, dia),
                              self.of(d, 9, 3, d.profile_z(dia / 2.0) - d.z_min, "machining",
                                      size=abs(d.z_min))])
            self.both(lines)
        self.table_export(d, "sub")
        self.champ_export(d, "sub")
        self.table_export(d, "main")
        self.champ_export(d, "main")

        self.both([[""], [" Aperture distribution calculations"]])
        ap = None
        while self.yes(" Aperture distribution with feed? "):
            self.say(" Subreflector subtended angle: ",
                     in_range(8, 3, 2.0 * d.psi / DEG, 2.0 * ds.psi / DEG), "\n")
            beamwidth, level = self.reals(" Enter beamwidth, level (dB) ",
                                          "feed beamwidth and level", 2)
            P = feed_exponent(beamwidth, level)
            spill = spillover_db(d.psi, P)
            ap = ap or (Aperture(d) if d.checkable else None)
            ill = Illumination(ap, P) if ap else None
            taper = (fixed(8, 3, ill.taper, "losses", ill.taper_discrete, sensitivity=1.0)
                     if ill
                     else unchecked(8, 3, "losses"))
            self.log.line(" Feed Beamwidth: ", typed(8, 2, beamwidth),
                          " Level (dB): ", typed(8, 2, level))
            self.both([[" Spillover Loss dB = ", fixed(8, 3, spill, "losses")],
                       [" Amplitude Taper   = ", taper]])
            if not 0.0 < abs(beamwidth) < 360.0:
                self.warnings += warning(f"feed beamwidth {shortest(beamwidth)} degrees is not "
                                         f"between 0 and 360: no physical feed")
            if level == 0.0:
                self.warnings += warning("feed level 0 dB is the peak of the feed: no "
                                         "physical feed")
            elif math.isinf(level):
                self.warnings += warning(f"feed level {shortest(level)} dB is not finite: no "
                                         f"physical feed")
            self.uspace(ill)
            self.angular(d, ill, spill)
        if self.yes(" Illumination losses as function of feed beamwidth? "):
            self.sweep(d, ap or (Aperture(d) if d.checkable else None))
        return True

    def design_warnings(self, F, D, Ds, ds, singles):
        """A design no antenna can have: one line per reason, from the values
        in single precision as the program holds them; a typed value that is
        infinite named itself, unless another reason names it."""
        faults = []
        if math.isinf(F):
            faults.append(f"focal length {shortest(F)} is not finite: no physical design")
        if not D > 0:
            faults.append(f"main diameter {shortest(D)} is not positive: no physical design")
        elif math.isinf(D):
            faults.append(f"main diameter {shortest(D)} is not finite: no physical design")
        if not Ds < D:
            faults.append(f"subreflector diameter {shortest(Ds)} is not below the main "
                          f"diameter {shortest(D)}: no physical design")
        elif math.isinf(Ds):
            faults.append(f"subreflector diameter {shortest(Ds)} is not finite: no physical "
                          f"design")
        if math.isinf(ds.fd):
            faults.append(f"effective f/D {shortest(ds.fd)} is not finite: no physical design")
        if not ds.feed_angle_deg < 180.0:
            faults.append(f"feed subtended angle {shortest(ds.feed_angle_deg)} degrees is not "
                          f"below 180: no physical design")
        if not faults and not all(math.isfinite(v) for v in singles):
            faults.append(
                "f/D 0 keeps the feed angle of an earlier design, and there is none: the "
                "dimensions are not finite, no physical design"
                if ds.fd == 0.0 and ds.psi == 0.0
                else "the dimensions of this design are not finite: no physical design")
        self.warnings += "".join(warning(f) for f in faults)

    def expected_lines(self, out):
        """The lines of the case's own copy of an export file (the heights of
        a design beyond single precision are checked only for their form, so
        whether they are finite is read from the file the program wrote)."""
        path = self.expected_files / os.fsdecode(out.name.encode("latin-1"))
        text = read_text(path) if out.place[0] == "folder" else None
        return text.split("\n") if text else []

    def export_warning(self, out, heights):
        """The export named once when heights it holds are not finite."""
        values = [parse_number(z.strip()) for z in heights]
        bad = sum(1 for v in values if v is not None and not math.isfinite(v))
        if bad:
            self.warnings += warning(
                f"the export file {shown_name(out.name)} holds {bad} "
                + ("height that is" if bad == 1 else "heights that are") + " not finite")

    @staticmethod
    def of(d, w, n, ref, kind="design", layout="F", size=1.0):
        """A field of a value of design d, when single precision holds it."""
        if d.beyond_single:
            return unchecked(w, n, kind, layout)
        if layout == "F":
            return fixed(w, n, ref, kind, size=size)
        return (layout, w, n, ref, size)

    def export_sweep(self):
        start, stop, count = self.ask(" Enter diameter  start,stop,# ", "export diameters",
                                      lambda w: self.kb.numbers(w, "rri"))
        # With one sample the spacing is undefined; that sample lies at start.
        step = f32(div(f32(stop - start), f32(count - 1))) if count != 1 else 0.0
        radii = [f32(f32(start + f32(k * step)) / 2.0) for k in range(max(count, 0))]
        return start, stop, count, radii

    def export_name(self):
        return self.ask(" Enter output file ", "export file name", self.kb.name)

    def table_export(self, d, which):
        self.section = "table export"
        if not self.yes(" Ticra output of subreflector? " if which == "sub"
                        else " Ticra output of main reflector? "):
            return
        out = self.export = self.open(self.export_name(), "export file")
        start, stop, count, radii = self.export_sweep()
        head = (" Displaced axis subreflector inner dia: " if which == "sub"
                else " Displaced axis reflector inner dia: ")
        out.line(head, typed(8, 3, start), " outer: ", typed(8, 3, stop))
        out.line(("I", 4, count), ("I", 4, 1), ("I", 4, 1 if which == "sub" else 0))
        for r in radii:
            if which == "sub":
                s = d.profile_z(r)
                z, size = s + d.V, max(abs(s), abs(d.V))
            else:
                z = d.main_height(r)
                size = abs(z)
            out.line(("R", 18, 10, r), self.of(d, 18, 10, z, "height", "E", size))
        out.flush()
        self.export = None
        self.export_warning(out, [line.split()[1] for line in self.expected_lines(out)[2:]
                                  if len(line.split()) == 2])

    def champ_export(self, d, which):
        self.section = "spline export"
        if not self.yes(" CHAMP subreflector spline w/ variable Z? " if which == "sub"
                        else " CHAMP main reflector spline w/ variable Z? "):
            return
        out = self.export = self.open(self.export_name(), "export file")
        unit = self.ask(" Enter length units: 1 in., 2 ft., 3 mm, 4 m ", "length unit",
                        lambda w: self.kb.numbers(w, "i"))[0]
        label = UNITS[unit][0]
        out.lines([["z_focal_point   real_variable"], ["("], ["  value    : 0.0"], [")"], [""]])
        start, stop, count, radii = self.export_sweep()
        prefix = "zsub" if which == "sub" else "zmain"
        for k, r in enumerate(radii[:999], 1):
            if which == "sub":
                z = d.profile_z(r)
                size = abs(z)
            else:
                h = d.main_height(r)
                z, size = h - d.V, max(abs(h), abs(d.V))
            out.lines([[f"{prefix}{k}   real_variable"], ["("],
                       ["   value    : ", self.of(d, 13, 6, z, "height", "P", size)],
                       [")"], [""]])
        obj = "ring_focus_sub_reflector" if which == "sub" else "ring_focus_main_reflector"
        out.lines([[obj + "  spline_circ_sym_reflector"], ["("],
                   ['  z_offset         : "ref(z_focal_point)"' + label + ","],
                   ["  length_unit      :" + label + ","], ["  nodes            : table"],
                   ["    ("]])
        for k, r in enumerate(radii[:999], 1):
            out.line("    ", ("R", 13, -6, r), f'   "ref({prefix}{k})"')
        out.lines([["    )"], [")"], [""]])
        out.flush()
        self.export = None
        self.export_warning(out, [line.split(":")[1] for line in self.expected_lines(out)
                                  if line.startswith("   value    :")])
        out.flush()

    def uspace(self, ill):
        self.section = "U-space"
        peak = peak_discrete = 0.0  # the largest |E| of this distribution so far
        while self.yes(" U-space pattern? "):
            start, stop, step = self.reals(" Enter U (sin(theta)*dia/wavel)  start,stop,step ",
                                           "U range", 3)
            n = stepped_count(start, stop, step, 1.4)
            us = [f32(start + f32(i * step)) for i in range(n)]
            values = []
            for u in us:
                k = math.pi * abs(u)
                if ill and resolved(k):
                    values.append((u, ill.integral(k), ill.integral_discrete(k)))
                else:
                    values.append((u, None, None))
            for _, e, ed in values:
                if e is not None:
                    peak = abs(e) if abs(e) > peak else peak
                    peak_discrete = abs(ed) if abs(ed) > peak_discrete else peak_discrete
            lines = [[" Sin(Theta)*dia/wavel  Amplitude dB"]]
            for u, e, ed in values:
                if e is None:
                    level = unchecked(16, 3, "uspace")
                else:
                    # Errors of both integrals, relative to E(0), reach the level.
                    sensitivity = div(ill.e0, abs(e)) + div(ill.e0, peak)
                    level = fixed(16, 3, floor240(div(abs(e), peak)), "uspace",
                                  floor240(div(abs(ed), peak_discrete)),
                                  sensitivity=INF if math.isnan(sensitivity) else sensitivity)
                lines.append([typed(16, 4, u), level])
            self.both(lines)

    def angular(self, d, ill, spill):
        self.section = "angular"
        while self.yes(" Find pattern? "):
            frequency = self.reals(" Enter frequency (GHz) ", "frequency")
            unit = self.ask(" Enter length units: 1 in., 2 ft., 3 mm, 4 m ", "length unit",
                            lambda w: self.kb.numbers(w, "i"))[0]
            label, metres = UNITS[unit]
            lam = div(C_LIGHT, frequency * metres)
            k_rim = div(math.pi * d.D, lam)
            aperture_gain = 10.0 * log10(k_rim * k_rim)
            # (pi D/lambda)^2 leaves the float range where the double one does not
            # (a frequency of 1e38): the program's gain is then infinite, or -inf.
            k32 = f32(div(math.pi, f32(div(C_LIGHT, f32(frequency * metres)))))
            power32 = f32(f32(k32 * k32) * f32(d.D * d.D))
            if not math.isfinite(power32) or power32 == 0.0:
                aperture_gain = 10.0 * log10(power32)
            if ill:
                directivity = aperture_gain + spill + ill.taper
                directivity_discrete = aperture_gain + spill + ill.taper_discrete
                shown = fixed(9, 2, directivity, "directivity", directivity_discrete,
                              sensitivity=1.0)
            else:
                shown = unchecked(9, 2, "directivity")
            self.both([[" Main diameter:       ", typed(9, 3, d.D), label],
                       [" Frequency (GHz):     ", typed(9, 4, frequency)],
                       [" Directivity:         ", shown, " dB without diffraction loss"]])
            if math.isinf(frequency) and frequency > 0.0:
                self.warnings += warning(f"frequency {shortest(frequency)} GHz is not finite: "
                                         f"no physical wavelength, directivity or pattern")
            elif not frequency > 0.0:
                self.warnings += warning(f"frequency {shortest(frequency)} GHz is not positive: "
                                         f"no physical wavelength, directivity or pattern")
            start, stop, step = self.reals(" Enter angle  start,stop,step ", "angle range", 3)
            n = stepped_count(start, stop, step, 1.4)
            normalised = self.yes(" Normalized pattern? ")
            lines = [] if normalised else [[""],
                                           [" Without Diffraction Loss from Finite Subreflector"]]
            lines += [[""], [" Pattern Angle  Amplitude dB"]]
            for i in range(n):
                theta = f32(start + f32(i * step))
                k = div(math.pi * d.D * sin(abs(theta) * DEG), lam)
                if not (ill and resolved(k)):
                    lines.append([typed(12, 4, theta), unchecked(13, 2, "angular")])
                    continue
                e = ill.integral(k)
                level = db20(abs(div(e, ill.e0)))
                sensitivity = div(ill.e0, abs(e)) + 1.0
                sensitivity = INF if math.isnan(sensitivity) else sensitivity
                level_discrete = db20(abs(div(ill.integral_discrete(k), ill.e0_discrete)))
                if not normalised:
                    level += directivity
                    level_discrete += directivity_discrete
                lines.append([typed(12, 4, theta),
                              fixed(13, 2, level, "angular", level_discrete,
                                    sensitivity=sensitivity)])
            self.both(lines)

    def sweep(self, d, ap):
        self.section = "sweep"
        choice = self.ask(" Vary: 1 beamwidth, 2 beamwidth level ", "sweep choice",
                          lambda w: self.kb.numbers(w, "i"))[0]
        if choice == 1:
            fixed_value = self.reals(" Enter beamwdth level dB ", "fixed level")
            prompt = " Enter feed beamwidth  start, stop, step "
            lines = [[""], [" Beamwidth level dB = ", typed(8, 2, fixed_value)],
                     [" Beamwidth  Spillover  Taper Loss   Total"]]
        else:
            fixed_value = self.reals(" Enter beamwidth ", "fixed beamwidth")
            prompt = " Enter beamwidth level dB  start, stop, step "
            lines = [[""], [" Beamwidth = ", typed(8, 2, fixed_value)],
                     [" Edge Taper Spillover  Taper Loss   Total"]]
        start, stop, step = self.reals(prompt, "sweep range", 3)
        for i in range(stepped_count(start, stop, step, 1.4)):
            x = f32(f32(i * step) + start)
            P = feed_exponent(x, fixed_value) if choice == 1 else feed_exponent(fixed_value, x)
            spill = spillover_db(d.psi, P)
            row = [typed(8, 2, x), fixed(11, 3, spill, "sweep")]
            if ap:
                ill = Illumination(ap, P)
                row += [fixed(12, 3, ill.taper, "sweep", ill.taper_discrete, sensitivity=1.0),
                        fixed(10, 3, spill + ill.taper, "sweep", spill + ill.taper_discrete,
                              sensitivity=1.0)]
            else:
                row += [unchecked(12, 3, "sweep"), unchecked(10, 3, "sweep")]
            lines.append(row)
        self.both(lines)


# ---------------------------------------------------------------- comparing
# How the record writer lays a value out in a field; a field's text must be
# the layout of its own value, and that value must agree with the reference.

def fit(text, w):
    return text.rjust(w) if len(text) <= w else "*" * w


def nonfinite_text(v, w):
    word = "NaN" if math.isnan(v) else ("-Infinity" if v < 0 else "Infinity")
    if len(word) > w and not math.isnan(v):
        word = "-Inf" if v < 0 else "Inf"
    return fit(word, w)


def unsigned_zero(text):
    """A negative value that rounds to zero is shown without its sign."""
    mantissa = text.split("E")[0]
    return text[1:] if text.startswith("-") and not re.search("[1-9]", mantissa) else text


def fixed_text(v, w, d):
    if not math.isfinite(v):
        return nonfinite_text(v, w)
    text = unsigned_zero(f"{v:#.{d}f}")
    if len(text) > w:
        text = re.sub(r"^(-?)0\.", r"\1.", text)
    return fit(text, w)


def exponent_text(v, w, d):
    """Ew.d: 0.ddddE+xx; d < 0 asks for 1PEw.|d|: d.ddddE+xx."""
    if not math.isfinite(v):
        return nonfinite_text(v, w)
    if d < 0:
        return fit(unsigned_zero(f"{v:#.{-d}E}"), w)
    if v == 0.0:
        return fit("0." + "0" * d + "E+00", w)
    mantissa, exponent = f"{abs(v):.{d - 1}E}".split("E")
    text = ("-0." if v < 0 else "0.") + mantissa.replace(".", "") + f"E{int(exponent) + 1:+03d}"
    if len(text) > w:
        text = re.sub(r"^(-?)0\.", r"\1.", text)
    return fit(text, w)


def parse_number(text):
    try:
        return float(text)
    except ValueError:
        return None


class Checker:
    def __init__(self):
        self.worst = {}         # kind -> largest deviation from the exact value, in units
        self.worst_method = {}  # kind -> largest deviation from the discretised method
        self.worst_e = 0.0
        self.worst_gap = {}     # kind -> largest method-to-exact gap, in allowances
        self.unchecked = {}     # kind -> fields whose value is not checked
        self.nonfinite = 0      # non-finite words checked against their formula
        self.failures = []

    def note(self, table, kind, dev):
        table[kind] = max(table.get(kind, 0.0), dev)

    def fail(self, where, what, actual=""):
        self.failures.append(f"{where}: {what}" + (f"\n    {actual!r}" if actual else ""))

    def text(self, where, items, actual):
        """Compares a whole output with the items expected, in order: a text
        that goes astray stops the comparison, a wrong value does not."""
        pos = 0

        def fail_here(what):
            start = actual.rfind("\n", 0, pos) + 1
            end = actual.find("\n", pos)
            line = actual[start:end if end >= 0 else len(actual)]
            at = f"{where}:{actual.count(chr(10), 0, pos) + 1}:{pos - start + 1}"
            self.fail(at, what, line)

        for item in items:
            if isinstance(item, str):
                if actual[pos:pos + len(item)] != item:
                    return fail_here(f"expected {item!r}")
                pos += len(item)
                continue
            w = item[1]
            field = actual[pos:pos + w]
            if len(field) < w or "\n" in field:
                return fail_here(f"the line ends inside a field of {w} characters")
            failure = self.field(f"{where}:{actual.count(chr(10), 0, pos) + 1}", item, field)
            if failure:
                fail_here(failure)
            pos += w
        if pos != len(actual):
            fail_here(f"more text than expected: {actual[pos:pos + 60]!r}")

    def field(self, where, item, field):
        """None when the field holds what is expected, else what is wrong."""
        tag = item[0]
        if tag == "U":
            _, w, d, kind, layout = item
            value = parse_number(field)
            shown = (lambda v: fixed_text(v, w, d)) if layout == "F" else \
                (lambda v: exponent_text(v, w, d if layout == "E" else -d))
            if not (field in (shown(INF), shown(-INF), shown(NAN), "*" * w)
                    or value is not None and field == shown(value)):
                return f"{field!r} is not a {layout} field of width {w}"
            self.unchecked[kind] = self.unchecked.get(kind, 0) + 1
            return None
        if tag == "I":
            _, w, v = item
            return None if field == fit(str(v), w) else f"integer {v}"
        if tag == "R":  # a single-precision radius, digit for digit
            _, w, d, v = item
            shown = exponent_text(v, w, d)
            return None if field == shown else f"radius {shown.strip()}"
        if tag in ("E", "P"):  # a height: its last digit, give or take single precision
            _, w, d, ref, size = item
            if not math.isfinite(ref):
                self.nonfinite += 1
                return None if field == nonfinite_text(ref, w) else \
                    f"{field.strip()} where the formulas give {ref}"
            value = parse_number(field)
            if value is None or field != exponent_text(value, w, d if tag == "E" else -d):
                return f"{field!r} is not laid out as its own value"
            unit = 10.0 ** (int(field.split("E")[1]) - d)  # of the last digit shown
            self.worst_e = max(self.worst_e, abs(value - ref) / max(abs(ref), 1e-30))
            if abs(value - ref) <= 0.5 * unit + SIZE_ERROR * size:
                return None
            return f"{field.strip()} vs {ref:.10g}"
        _, w, dgt, ref, kind, method, size, sensitivity = item
        if not math.isfinite(ref):
            self.nonfinite += 1
            return None if field == nonfinite_text(ref, w) else \
                f"{field.strip()} where the formulas give {ref}"
        if kind == "input":
            return None if field == fixed_text(ref, w, dgt) else \
                f"{field.strip()} for the value {ref!r}"
        if set(field) == {"*"}:
            return None if fixed_text(ref, w, dgt) == field else f"asterisks for {ref:.6g}"
        value = parse_number(field)
        if value is None or (abs(value) < 1e15 and field != fixed_text(value, w, dgt)):
            return f"{field!r} is not an F{w}.{dgt} field"
        unit = 10.0 ** -dgt
        # The printed value is the program's value rounded: within half a unit
        # of the value computed here, give or take the program's own rounding.
        slack = SIZE_ERROR * max(abs(ref), size) + DB * INTEGRAL_ERROR * sensitivity
        self.note(self.worst, kind, abs(value - ref) / unit)
        if method is None:
            if abs(value - ref) <= 0.5 * unit + slack:
                return None
            return f"{field.strip()} vs exact {ref:.6f}"
        # Where the program integrates 201 samples, the printed value is that
        # method's result; the method in turn must stay within its
        # discretisation error of the exact value.
        self.note(self.worst_method, kind, abs(value - method) / unit)
        if abs(value - method) > 0.5 * unit + slack:
            return f"{field.strip()} vs 201-sample method {method:.6f} (exact {ref:.6f})"
        gap = METHOD_LOSS_DB + DB * METHOD_INTEGRAL * sensitivity
        self.note(self.worst_gap, kind, abs(method - ref) / gap)
        if abs(method - ref) > gap:
            return f"the 201-sample method {method:.6f} departs from the exact {ref:.6f}"
        return None


def read_text(path):
    return path.read_bytes().decode("latin-1") if path.exists() else None


def check_case(case, checker, answers=None):
    case = Path(case)
    walk = Walk(Path(answers or case / "input.txt").read_bytes())
    walk.expected_files = case / "expected" / "files"
    try:
        walk.run()
    except NotImplementedError as missing:
        return checker.fail(case.name, f"the dialog goes where this check cannot follow: {missing}")
    expected = case / "expected"
    checker.text(f"{case.name}/console.txt", walk.console,
                 read_text(expected / "console.txt") or "")
    status = read_text(expected / "status")
    status = int(status.strip()) if status else 0
    if walk.status != status:
        checker.fail(case.name,
                     f"the dialog ends with status {walk.status}, the case with {status}")
    stderr = read_text(expected / "stderr.txt") or ""
    if walk.stderr != stderr:
        checker.fail(case.name, f"the dialog ends with {walk.stderr!r} on standard error, "
                     f"the case with {stderr!r}")
    # The run's folder holds the last file written under each name.
    left = {}
    for opened in walk.files:
        if opened.place[0] == "folder":
            left[opened.place[1]] = opened
    files = expected / "files"
    present = {os.fsencode(p.name).decode("latin-1") for p in files.iterdir()} \
        if files.is_dir() else set()
    if present != set(left):
        checker.fail(case.name, f"files {sorted(present)}, the dialog leaves {sorted(left)}")
    for name, opened in left.items():
        path = files / os.fsdecode(name.encode("latin-1"))
        if path.exists():
            checker.text(f"{case.name}/{name}", opened.items, read_text(path))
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
    # The layouts, on the examples of the record writer's own rules.
    assert fixed_text(0.5, 8, 3) == "   0.500" and fixed_text(-12.25, 9, 4) == " -12.2500"
    assert fixed_text(1e6, 8, 2) == "*" * 8 and fixed_text(-0.0001, 8, 3) == "   0.000"
    assert exponent_text(12.5, 18, 10) == "  0.1250000000E+02"
    assert exponent_text(-0.003, 18, 10) == " -0.3000000000E-02"
    assert exponent_text(12.5, 13, -6) == " 1.250000E+01"
    assert nonfinite_text(-INF, 8) == "    -Inf" and nonfinite_text(NAN, 9) == "      NaN"
    # Reading: D exponents, the float range, the nearest float.
    assert parse_real("1.2D2") == 120.0 and parse_real("1e39") == INF
    assert parse_real("0.1") == f32(0.1) and parse_real("1e-46") == 0.0
    assert parse_real("3*1") is None and parse_integer("3.0") is None
    assert parse_integer("2147483648") is None and parse_integer("+7") == 7


def main(cases):
    self_test()
    checker = Checker()
    answers = None
    for case in cases:
        if case.startswith("--input="):
            answers = case[len("--input="):]
            continue
        check_case(case, checker, answers)
        answers = None
    for kind in sorted(checker.worst):
        line = f"{kind:12s} largest deviation from exact: {checker.worst[kind]:.2f} unit(s)"
        if kind in checker.worst_method:
            line += (f", from the 201-sample method {checker.worst_method[kind]:.2f}; "
                     f"method to exact {checker.worst_gap.get(kind, 0.0):.2f} of its allowance")
        print(line)
    if checker.worst_e:
        print(f"export heights largest relative deviation: {checker.worst_e:.2e}")
    if checker.nonfinite:
        print(f"{checker.nonfinite} non-finite value(s) printed as their formulas give them")
    for kind, count in sorted(checker.unchecked.items()):
        print(f"{count} {kind} field(s) checked for their form only (see the docstring)")
    for line in checker.failures:
        print("FAIL", line)
    print("FAILED" if checker.failures else "all values agree")
    return 1 if checker.failures else 0


if __name__ == "__main__":
    arguments = sys.argv[1:]
    if not arguments:
        sys.exit(__doc__)
    sys.exit(main(arguments))
