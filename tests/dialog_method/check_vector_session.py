#!/usr/bin/env python3
"""The longest U-space session, 999,999 rows from u = 0 to 200, run with the
pattern integrals on each instruction set (GREGORIAN_SIMD caps the choice)
and with the scalar path forced: the console and the log must be the same
bytes every time.

  check_vector_session.py PROGRAM WORK_FOLDER
"""

import hashlib
import os
import shutil
import subprocess
import sys
from pathlib import Path

ROWS = 999999
STEP = 200.0 / ROWS
ANSWERS = ("p.log\n36\n120\n12\n0.4\n" + "n\n" * 5 + "y\n60 10\ny\n0," + repr(STEP * (ROWS - 1))
           + "," + repr(STEP) + "\nn\nn\nn\nn\n0\n0\n")


def session(program, folder, path):
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    environment = dict(os.environ, GREGORIAN_SIMD=path)
    result = subprocess.run([program], input=ANSWERS.encode(), capture_output=True,
                            cwd=folder, env=environment)
    if result.returncode != 0 or result.stderr:
        sys.exit(f"{path}: status {result.returncode}, {result.stderr[:200]!r}")
    log = (folder / "p.log").read_bytes()
    rows = log.count(b"\n")
    return hashlib.sha256(result.stdout + b"\0" + log).hexdigest(), rows


def main():
    program, work = os.path.abspath(sys.argv[1]), Path(sys.argv[2])
    reference, rows = session(program, work / "scalar", "scalar")
    if rows < ROWS:
        sys.exit(f"the scalar log holds {rows} lines, fewer than the table's rows")
    failed = False
    for path in ("sse2", "avx2", "avx512"):
        digest, _ = session(program, work / path, path)
        same = digest == reference
        failed |= not same
        print(f"{path}: {'the same bytes as' if same else 'DIFFERS from'} the scalar path")
    shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
