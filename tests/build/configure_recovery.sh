#!/usr/bin/env bash
# A build folder recovers by itself from a configure that failed: in a fresh
# clone, with GoogleTest and Google Benchmark hidden (a private mount
# namespace, so root is needed), `make test` and `make bench` fail while
# `make run` still builds and runs the program; once the packages are visible
# again, `make bench` and `make test` succeed in the same folder, with no
# `make clean` in between.
set -euo pipefail
if [ "$(id -u)" -ne 0 ] || ! command -v unshare >/dev/null; then
  echo "configure_recovery: skipped (hiding packages needs root and unshare)"
  exit 0
fi
src=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
git clone -q "$src" "$tmp/clone"
cd "$tmp/clone"

hide=""
for d in /usr/include/gtest /usr/include/gmock /usr/include/benchmark /usr/src/googletest \
         /usr/lib/x86_64-linux-gnu/cmake/GTest /usr/lib/x86_64-linux-gnu/cmake/benchmark; do
  [ -d "$d" ] && hide+="mount -t tmpfs tmpfs $d; "
done

fail() { echo "configure_recovery: $*" >&2; exit 1; }

echo "configure_recovery: packages hidden"
unshare -m bash -c "$hide
  if make test > hidden-test.txt 2>&1; then exit 11; fi
  if make bench > hidden-bench.txt 2>&1; then exit 12; fi
  make run < examples/design_geometry.txt > hidden-run.txt 2>&1 || exit 13
  exit 0" || fail "with the packages hidden (status $?: 11 test passed, 12 bench passed, 13 run failed)"
tail -n 1 hidden-run.txt | grep -q 'Stop - Program terminated\.$' ||
  fail "make run did not end with the stop message"

echo "configure_recovery: packages visible again"
make bench BENCH_ARGS="--benchmark_filter=BM_SIMP --benchmark_min_time=0.01" > bench.txt 2>&1 ||
  { tail -n 20 bench.txt; fail "make bench did not recover"; }
make test > test.txt 2>&1 || { tail -n 20 test.txt; fail "make test did not recover"; }
echo "configure_recovery: passed"
