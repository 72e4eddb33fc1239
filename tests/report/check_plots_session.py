#!/usr/bin/env python3
"""A whole session with --plots, checked as a user sees it.

  check_plots_session.py PROGRAM RSVG_CONVERT WORK_FOLDER

Runs examples/ring_focus_complete.txt with --plots and checks:
  - the console, the log and the exports are byte for byte those of the same
    session without the option (tests/examples/ring_focus_complete);
  - one picture and one CSV for every design, feed, pattern table and sweep
    of the log, numbered in the order the log shows them;
  - every SVG is well-formed XML without scripts or outside references, and
    rsvg-convert renders it to a picture that is not blank;
  - index.html is well-formed, names the log in its title, lists and embeds
    the pictures in that order, each after the text of the table it draws;
  - each pattern and sweep CSV holds the numbers of its table in the log, to
    the printed digits;
  - the design's ray fan, from its CSV: every ray leaves the main reflector
    parallel to the axis within 1e-6 rad, and all rays have the same path
    length from the feed to the aperture plane within 1e-6 D;
  - a run that ends with a fatal error leaves a page of the pictures before
    it, and a pictures folder that cannot be created is a fatal error.
Exit status 77 (skipped) when rsvg-convert is missing.
"""

import csv
import math
import os
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_pictures import pixel_counts  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
EXAMPLE = ROOT / "examples" / "ring_focus_complete.txt"
EXPECTED = ROOT / "tests" / "examples" / "ring_focus_complete" / "expected"
SVG = "{http://www.w3.org/2000/svg}"
XHTML = "{http://www.w3.org/1999/xhtml}"

failures = []


def fail(message):
    failures.append(message)
    print("FAIL:", message)


def run(program, folder, arguments, answers):
    folder.mkdir(parents=True, exist_ok=True)
    with open(answers, "rb") as stdin:
        return subprocess.run([program, *arguments], stdin=stdin, capture_output=True,
                              cwd=folder)


def fixed(value, w, d):
    """Fw.d as the report lays out a value: printf rounding of the exact
    value, no sign on a value that rounds to zero, asterisks on overflow."""
    if math.isnan(value):
        text = "NaN"
    elif math.isinf(value):
        text = "Infinity" if value > 0 else "-Infinity"
        if len(text) > w:
            text = "Inf" if value > 0 else "-Inf"
    else:
        text = f"{value:.{d}f}"
        if text.startswith("-") and not any(c in "123456789" for c in text):
            text = text[1:]
        if len(text) > w and text.lstrip("-").startswith("0."):
            text = text.replace("0.", ".", 1)
    return text.rjust(w) if len(text) <= w else "*" * w


def is_number(token):
    try:
        float(token)
        return True
    except ValueError:
        return token.strip("*") == "" or token in ("Inf", "-Inf")


def log_tables(log):
    """The results of the log that get pictures, in order: (kind, the last
    line the picture follows, the rows of its table)."""
    tables, lines = [], log.split("\n")
    headers = {" Sin(Theta)*dia/wavel  Amplitude dB": "pattern-uspace",
               " Pattern Angle  Amplitude dB": "pattern-angular",
               " Beamwidth  Spillover  Taper Loss   Total": "sweep-beamwidth",
               " Edge Taper Spillover  Taper Loss   Total": "sweep-level"}
    for i, line in enumerate(lines):
        if line.startswith(" Eccentricity:"):
            tables.append(("design", line, []))
        elif line.startswith(" Amplitude Taper   ="):
            tables.append(("aperture", line, []))
        elif line in headers:
            rows = []
            for row in lines[i + 1:]:
                if not row.split() or not all(is_number(t) for t in row.split()):
                    break
                rows.append(row)
            tables.append((headers[line], rows[-1] if rows else line, rows))
    return tables


def check_csv_against_log(name, kind, rows):
    with open(name, newline="") as f:
        records = list(csv.reader(f))
    header, records = records[0], records[1:]
    if len(records) != len(rows):
        fail(f"{name}: {len(records)} rows, the log's table {len(rows)}")
        return
    widths = {"pattern-uspace": [(16, 4), (16, 3)], "pattern-angular": [(12, 4), (13, 2)],
              "sweep-beamwidth": [(8, 2), (11, 3), (12, 3), (10, 3)],
              "sweep-level": [(8, 2), (11, 3), (12, 3), (10, 3)]}[kind]
    for record, row in zip(records, rows):
        shown = "".join(fixed(float(v), w, d) for v, (w, d) in zip(record, widths))
        if shown != row:
            fail(f"{name}: {record} prints as {shown!r}, the log has {row!r}")
            return
    print(f"ok {name}: {len(rows)} rows as in the log ({','.join(header)})")


def check_rays(name, diameter):
    rays = {}
    with open(name, newline="") as f:
        for record in list(csv.reader(f))[1:]:
            if record[0].startswith("ray_"):
                rays.setdefault(record[0], []).append((float(record[2]), float(record[3])))
    if len(rays) < 7:
        fail(f"{name}: {len(rays)} rays, at least 7 asked for")
        return
    lengths = []
    for ray, points in rays.items():
        (r0, z0), (r1, z1) = points[-2], points[-1]
        tilt = abs(math.atan2(r1 - r0, z1 - z0))
        if tilt > 1e-6:
            fail(f"{name}: {ray} leaves the main reflector {tilt:.3g} rad off the axis")
        lengths.append(sum(math.dist(a, b) for a, b in zip(points, points[1:])))
    spread = (max(lengths) - min(lengths)) / diameter
    if spread > 1e-6:
        fail(f"{name}: path lengths differ by {spread:.3g} D")
    print(f"ok {name}: {len(rays)} rays, path lengths within {spread:.2g} D")


def check_svg(rsvg, path):
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError as error:
        fail(f"{path.name} is not well-formed XML: {error}")
        return
    for element in root.iter():
        if element.tag in (SVG + "script", SVG + "image", SVG + "foreignObject") or any(
                a.endswith("href") or a.startswith("on") for a in element.attrib):
            fail(f"{path.name} refers outside itself or holds a script: {element.tag}")
    png = subprocess.run([rsvg, "--format=png", "--background-color=white", str(path)],
                         capture_output=True)
    if png.returncode != 0:
        fail(f"rsvg-convert failed on {path.name}")
        return
    total, inked, _ = pixel_counts(png.stdout, "-")
    if inked < total // 500:
        fail(f"{path.name} renders nearly blank")


def main():
    program, rsvg, work = os.path.abspath(sys.argv[1]), sys.argv[2], Path(sys.argv[3])
    if not rsvg or not shutil.which(rsvg):
        print("SKIPPED: rsvg-convert (Debian package librsvg2-bin) is not installed")
        return 77
    shutil.rmtree(work, ignore_errors=True)
    session = work / "session"
    result = run(program, session, ["--plots", "pictures"], EXAMPLE)
    if result.returncode != 0 or result.stderr:
        fail(f"status {result.returncode}, standard error {result.stderr!r}")
    if result.stdout != (EXPECTED / "console.txt").read_bytes():
        fail("the console differs from the session without --plots")
    for expected in (EXPECTED / "files").iterdir():
        if (session / expected.name).read_bytes() != expected.read_bytes():
            fail(f"{expected.name} differs from the session without --plots")

    pictures = session / "pictures"
    log = (session / "ring_focus.log").read_text()
    tables = log_tables(log)
    names = [f"{n:02d}-{kind}" for n, (kind, _, _) in enumerate(tables, 1)]
    present = sorted(p.name for p in pictures.iterdir())
    wanted = sorted([n + ".svg" for n in names] + [n + ".csv" for n in names] + ["index.html"])
    if present != wanted:
        fail(f"pictures folder holds {present}, the log's results ask for {wanted}")
        return 1
    diameter = float(re.search(r" Main diameter:\s+([0-9.]+)", log).group(1))
    for name, (kind, _, rows) in zip(names, tables):
        check_svg(rsvg, pictures / (name + ".svg"))
        if kind == "design":
            check_rays(pictures / (name + ".csv"), diameter)
        elif kind != "aperture":
            check_csv_against_log(pictures / (name + ".csv"), kind, rows)

    page = ET.parse(pictures / "index.html").getroot()
    title = page.find(XHTML + "head").find(XHTML + "title").text
    if "ring_focus.log" not in title:
        fail(f"the page's title {title!r} does not name the log")
    body = page.find(XHTML + "body")
    order, text = [], ""
    for element in body:
        if element.tag == XHTML + "pre":
            text += element.text or ""
        elif element.tag == XHTML + "figure":
            svg_name = element.find(XHTML + "figcaption").find(XHTML + "a").text
            order.append((svg_name.removesuffix(".svg"), element.get("id"), text))
    if [name for name, _, _ in order] != names:
        fail(f"index.html shows {[name for name, _, _ in order]}, in the log's order {names}")
    contents = [a.get("href") for a in body.find(XHTML + "nav").iter(XHTML + "a")]
    if contents != ["#" + anchor for _, anchor, _ in order]:
        fail(f"the list of contents {contents} does not lead to the pictures")
    # Each picture follows the text it draws: the page's text up to it ends
    # with the last line of that result in the log.
    for (name, _, before), (kind, last, _) in zip(order, tables):
        if not before.rstrip("\n").endswith(last):
            fail(f"the picture {name} does not follow its result {last!r}")
    print(f"ok index.html: {len(order)} pictures in the log's order")

    # A run cut short by a fatal error leaves a page of what came before.
    answers = EXAMPLE.read_text().split("\n")
    cut = work / "cut.txt"
    cut.write_text("\n".join(answers[:answers.index("n", 27)]) + "\n")
    result = run(program, work / "cut", ["--plots", "pictures"], cut)
    shown = sorted(p.name for p in (work / "cut" / "pictures").iterdir())
    if result.returncode != 2 or "index.html" not in shown or len(shown) < 5:
        fail(f"a run ended by the end of input left {shown} (status {result.returncode})")
    else:
        ET.parse(work / "cut" / "pictures" / "index.html")
        print(f"ok cut short: {len(shown)} files left, the page among them")

    # A pictures folder that cannot be created.
    (work / "blocked").mkdir()
    (work / "blocked" / "file").write_text("")
    result = run(program, work / "blocked", ["--plots", "file/pictures"], EXAMPLE)
    if result.returncode != 2 or not result.stderr.startswith(
            b"gregorian: cannot create the pictures folder (file/pictures)"):
        fail(f"an impossible pictures folder: status {result.returncode}, {result.stderr!r}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
