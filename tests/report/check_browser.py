#!/usr/bin/env python3
"""The session page as a reader opens it: in a real browser.

  check_browser.py PROGRAM WORK_FOLDER

Runs every answer file of examples/ and one session with a U-space table of
1,000,000 rows, each with --plots, and opens each index.html in headless
Chromium: it must render within a time limit to a screenshot that is not
blank. For the long session it also checks that --plots adds nothing that
grows with the table's length: index.html stays under 2 MB, and the run takes
at most 3 times the peak memory and 1.5 times the processor time of the same
session without --plots (plus a second, for the start-up of a short run).
Exit status 77 (skipped) when chromium or GNU time is missing.
"""

import os
import shutil
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_pictures import pixel_counts  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
ROWS = 1_000_000
STEP = 0.0002
LONG_ANSWERS = ("long.log\n36\n120\n12\n0.4\n" + "n\n" * 5 + "y\n60 10\ny\n0,"
                + repr(round(STEP * (ROWS - 1), 4)) + "," + repr(STEP)
                + "\nn\nn\nn\nn\n0\n0\n")
PAGE_LIMIT = 2_000_000
MEMORY_RATIO = 3.0
TIME_RATIO = 1.5
TIME_SLACK = 1.0  # seconds
# A page renders in a few seconds on an idle machine; the limit leaves room
# for a machine shared with a sanitizer build.
RENDER_LIMIT = 240
TIME = "/usr/bin/time"

failures = []


def fail(message):
    failures.append(message)
    print("FAIL:", message)


def run(program, folder, arguments, answers):
    """Runs one session under GNU time, which measures it alone (a child of
    this script would also count the script's own memory); returns its peak
    memory (kB) and processor time (s)."""
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    measure = folder.parent / (folder.name + ".time")
    result = subprocess.run([TIME, "-o", str(measure), "-f", "%M %U %S", program, *arguments],
                            input=answers, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, cwd=folder)
    if result.returncode != 0:
        fail(f"{folder.name}: status {result.returncode}, {result.stderr[:300]!r}")
    memory, user, system = measure.read_text().split()[-3:]
    return int(memory), float(user) + float(system)


def render(chromium, page, work):
    """Opens page in headless Chromium; returns the seconds it took, or None."""
    profile = work / "profile"
    shutil.rmtree(profile, ignore_errors=True)
    profile.mkdir(parents=True)
    shot = work / (page.parent.parent.name + ".png")
    shot.unlink(missing_ok=True)
    start = time.monotonic()
    try:
        subprocess.run([chromium, "--headless", "--no-sandbox", "--disable-gpu",
                        "--disable-quic", "--no-first-run", "--disable-background-networking",
                        "--disable-component-update", "--disable-sync",
                        f"--user-data-dir={profile}", f"--screenshot={shot}",
                        "--window-size=1200,3000", page.resolve().as_uri()],
                       capture_output=True, timeout=RENDER_LIMIT)
    except subprocess.TimeoutExpired:
        fail(f"{page}: not rendered within {RENDER_LIMIT} s")
        return None
    seconds = time.monotonic() - start
    if not shot.exists():
        fail(f"{page}: chromium wrote no screenshot")
        return None
    total, inked, _ = pixel_counts(shot.read_bytes(), "-")
    if inked < total // 100:
        fail(f"{page}: the rendering is nearly blank ({inked} of {total} pixels inked)")
    return seconds


def main():
    program, work = os.path.abspath(sys.argv[1]), Path(sys.argv[2])
    chromium = shutil.which("chromium")
    if not chromium or not os.access(TIME, os.X_OK):
        print("SKIPPED: chromium or GNU time (Debian packages chromium and time) is not "
              "installed; install them with tools/install-deps test")
        return 77
    shutil.rmtree(work, ignore_errors=True)
    pages = []
    for answers in sorted((ROOT / "examples").glob("*.txt")):
        folder = work / answers.stem
        run(program, folder, ["--plots", "pictures"], answers.read_bytes())
        pages.append(folder / "pictures" / "index.html")

    long = LONG_ANSWERS.encode()
    plain_memory, plain_time = run(program, work / "long_plain", [], long)
    plots_memory, plots_time = run(program, work / "long", ["--plots", "pictures"], long)
    rows = (work / "long" / "long.log").read_text().count("\n")
    if rows < ROWS:
        fail(f"the long session's log holds {rows} lines, fewer than {ROWS}")
    page = work / "long" / "pictures" / "index.html"
    pages.append(page)
    size = page.stat().st_size
    print(f"long session: index.html {size} bytes; peak memory {plots_memory} kB with "
          f"--plots, {plain_memory} kB without; processor time {plots_time:.2f} s with, "
          f"{plain_time:.2f} s without")
    if size > PAGE_LIMIT:
        fail(f"index.html of {ROWS} rows is {size} bytes, more than {PAGE_LIMIT}")
    if plots_memory > MEMORY_RATIO * plain_memory:
        fail(f"--plots takes {plots_memory} kB, more than {MEMORY_RATIO} times {plain_memory}")
    if plots_time > TIME_RATIO * plain_time + TIME_SLACK:
        fail(f"--plots takes {plots_time:.2f} s, more than {TIME_RATIO} times "
             f"{plain_time:.2f} s")

    for page in pages:
        seconds = render(chromium, page, work)
        if seconds is not None:
            print(f"ok {page.relative_to(work)}: rendered in {seconds:.1f} s")
    shutil.rmtree(work / "long", ignore_errors=True)
    shutil.rmtree(work / "long_plain", ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
