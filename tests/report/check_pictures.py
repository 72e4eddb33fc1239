#!/usr/bin/env python3
"""Checks the pictures that plot_samples writes, with real tools.

usage: check_pictures.py PLOT_SAMPLES RSVG_CONVERT WORK_FOLDER

Every SVG must parse as XML (expat, through xml.etree) and render with
rsvg-convert to a PNG that is not blank; where the manifest names a curve
colour, that colour must show. The million-row pattern must stay small and
keep its one-row spike and null. index.html must parse as XML, hold every
picture in order, and read back the session text. Exits 77 (skipped) when
rsvg-convert is missing.
"""

import os
import shutil
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET
import zlib
from html.parser import HTMLParser

SVG = "{http://www.w3.org/2000/svg}"
XHTML = "{http://www.w3.org/1999/xhtml}"
# Largest acceptable size of the million-row picture: the thinned curve has
# at most four points per pixel column, about 2600 points.
MILLION_ROWS_LIMIT = 200_000

failures = []


def fail(message):
    failures.append(message)
    print("FAIL:", message)


def png_pixels(data):
    """Decodes an 8-bit RGB or RGBA PNG into (width, height, rows of bytes)."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour_type, _, _, interlace = header
    if depth != 8 or colour_type not in (2, 6) or interlace != 0:
        raise ValueError(f"unsupported PNG: depth {depth}, colour type {colour_type}")
    channels = 4 if colour_type == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        if kind == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 0xFF
        elif kind == 2:
            line = bytearray((a + b) & 0xFF for a, b in zip(line, previous))
        elif kind == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + (left + previous[i]) // 2) & 0xFF
        elif kind == 4:
            for i in range(stride):
                if i >= channels:
                    left, upper_left = line[i - channels], previous[i - channels]
                else:
                    left = upper_left = 0
                up = previous[i]
                p = left + up - upper_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - upper_left)
                if pa <= pb and pa <= pc:
                    line[i] = (line[i] + left) & 0xFF
                elif pb <= pc:
                    line[i] = (line[i] + up) & 0xFF
                else:
                    line[i] = (line[i] + upper_left) & 0xFF
        rows.append(bytes(line))
        previous = line
    return width, height, channels, rows


def pixel_counts(png, colour):
    """Pixels that differ from white, and pixels of the given colour, alone
    or blended with white."""
    width, height, channels, rows = png_pixels(png)
    target = tuple(int(colour[i:i + 2], 16) for i in (0, 2, 4)) if colour != "-" else None
    white = b"\xff" * channels
    inked = matching = 0
    for row in rows:
        for x in range(0, width * channels, channels):
            pixel = row[x:x + channels]
            if pixel == white:
                continue
            inked += 1
            if target:
                # Antialiased edges blend the colour with white: the same
                # share of it in every channel.
                shares = [(255 - pixel[c]) / (255 - target[c]) for c in range(3)]
                if min(shares) >= 0.35 and max(shares) - min(shares) <= 0.2:
                    matching += 1
    return width * height, inked, matching


def check_svg(rsvg, folder, name, colour):
    path = os.path.join(folder, name + ".svg")
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError as error:
        fail(f"{name}.svg is not well-formed XML: {error}")
        return None
    if root.tag != SVG + "svg":
        fail(f"{name}.svg: root element is {root.tag}")
    for element in root.iter():
        if element.tag in (SVG + "script", SVG + "image", SVG + "use", SVG + "foreignObject"):
            fail(f"{name}.svg holds a {element.tag} element")
        for attribute in element.attrib:
            if attribute.endswith("href") or attribute.startswith("on"):
                fail(f"{name}.svg: attribute {attribute} on {element.tag}")
    png = subprocess.run([rsvg, "--format=png", "--background-color=white", path],
                         capture_output=True)
    if png.returncode != 0:
        fail(f"rsvg-convert failed on {name}.svg: {png.stderr.decode(errors='replace')}")
        return root
    total, inked, matching = pixel_counts(png.stdout, colour)
    if inked < total // 500:
        fail(f"{name}.svg renders nearly blank: {inked} of {total} pixels inked")
    # A lone point is a dot of about twenty pixels.
    if colour != "-" and matching < 8:
        fail(f"{name}.svg: the curve colour #{colour} shows in only {matching} pixels")
    print(f"ok {name}: {inked}/{total} pixels inked, {matching} in the curve colour")
    return root


def polyline_points(root):
    points = []
    for group in root.iter(SVG + "g"):
        if group.get("class") != "curve":
            continue
        for line in group.iter(SVG + "polyline"):
            for pair in line.get("points").split():
                x, y = pair.split(",")
                points.append((float(x), float(y)))
    return points


def check_million(folder, root):
    size = os.path.getsize(os.path.join(folder, "pattern_million.svg"))
    if size > MILLION_ROWS_LIMIT:
        fail(f"pattern_million.svg is {size} bytes, more than {MILLION_ROWS_LIMIT}")
    frame = next(r for r in root.iter(SVG + "rect") if r.get("class") == "frame")
    x0, y0 = float(frame.get("x")), float(frame.get("y"))
    width, height = float(frame.get("width")), float(frame.get("height"))
    points = polyline_points(root)
    # The axis runs from u = 0 to 100 and from -80 to 0 dB (ticks of 20):
    # the spike (0 dB at u = 50.0777) is at the top, the null (-75 dB at
    # u = 70.0333) 75/80 of the way down.
    spike = (x0 + 0.500777 * width, y0)
    null = (x0 + 0.700333 * width, y0 + 75.0 / 80.0 * height)
    for label, (ex, ey) in (("spike", spike), ("null", null)):
        if not any(abs(x - ex) <= 0.5 and abs(y - ey) <= 0.5 for x, y in points):
            fail(f"pattern_million.svg lost its {label} near ({ex:.2f}, {ey:.2f})")
    # Between the two, the smooth curve never leaves -40 to -20 dB.
    band = [y for x, y in points if spike[0] + 3 < x < null[0] - 3]
    top, bottom = y0 + 20.0 / 80.0 * height, y0 + 40.0 / 80.0 * height
    if not band or min(band) < top - 0.5 or max(band) > bottom + 0.5:
        fail("pattern_million.svg: the smooth part leaves its band")
    print(f"ok pattern_million: {size} bytes, {len(points)} points")


class TextCollector(HTMLParser):
    def __init__(self):
        super().__init__()
        self.in_pre = False
        self.pre = []
        self.svgs = 0

    def handle_starttag(self, tag, attrs):
        if tag == "pre":
            self.in_pre = True
            self.pre.append("")
        if tag == "svg":
            self.svgs += 1
        if tag == "script":
            fail("index.html holds a script")

    def handle_endtag(self, tag):
        if tag == "pre":
            self.in_pre = False

    def handle_data(self, data):
        if self.in_pre:
            self.pre[-1] += data


def check_index(folder, names):
    path = os.path.join(folder, "index.html")
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError as error:
        fail(f"index.html is not well-formed XML: {error}")
        return
    body = root.find(XHTML + "body")
    captions = ["".join(c.itertext()) for c in body.iter(XHTML + "figcaption")]
    expected = [f"{n}: {n}.svg, {n}.csv" for n in names]
    if captions != expected:
        fail(f"index.html figures {captions} differ from {expected}")
    svgs = [s for f in body.iter(XHTML + "figure") for s in f if s.tag == SVG + "svg"]
    if len(svgs) != len(names):
        fail(f"index.html embeds {len(svgs)} pictures, not {len(names)}")
    # Links lead only to the page's own anchors and the pictures' files.
    own = {f"#fig-{n}" for n in names} | {f"{n}.{e}" for n in names for e in ("svg", "csv")}
    for element in root.iter():
        if element.tag.endswith("script") or any(a == "src" for a in element.attrib):
            fail(f"index.html refers outside itself in {element.tag}")
        href = element.get("href")
        if href is not None and href not in own:
            fail(f"index.html links to {href}")
    html = TextCollector()
    with open(path, encoding="utf-8") as page:
        html.feed(page.read())
    # A browser drops the line feed that follows <pre>; html.parser keeps it.
    html.pre = [text[1:] if text.startswith("\n") else text for text in html.pre]
    if html.svgs != len(names):
        fail(f"the HTML parser finds {html.svgs} pictures, not {len(names)}")
    expected_pre = ["\n Displaced axis Gregorian\tsingle offset \u2401\u2421\ufffd\ufffd\n"
                    f"\n Text before {names[0]} & <friends>\n"]
    expected_pre += [f"\n Text before {n} & <friends>\n" for n in names[1:]]
    expected_pre += ["\n Stop\n"]
    if html.pre != expected_pre:
        fail(f"index.html text blocks read back as {html.pre[:3]}...")
    print(f"ok index.html: {len(names)} pictures, {len(html.pre)} text blocks")


def main():
    program, rsvg, work = sys.argv[1:4]
    if not rsvg or not shutil.which(rsvg):
        print("SKIPPED: rsvg-convert (Debian package librsvg2-bin) is not installed; "
              "install it with tools/install-deps test")
        return 77
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    subprocess.run([program, work], check=True)
    with open(os.path.join(work, "manifest.txt")) as manifest:
        entries = [line.split() for line in manifest if line.strip()]
    for name, colour in entries:
        root = check_svg(rsvg, work, name, colour)
        if name == "pattern_million" and root is not None:
            check_million(work, root)
    check_index(work, [name for name, _ in entries])
    if failures:
        print(f"{len(failures)} failure(s)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
