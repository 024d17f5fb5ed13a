#!/usr/bin/env bash
# bench.sh [--quick] [vantorel_bench options...]: builds the benchmarks in
# build-bench (optimised, with symbols for profiling) and runs them all. The
# figures, one line each with its target and PASS or MISS, go to stdout; the
# Google Benchmark table and progress go to stderr. Exits non-zero when a
# target is missed.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh >/dev/null
./scripts/build.sh build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOREL_BENCH=ON
# The web build's frame, when its toolchain is installed (scripts/install-web.sh).
web=()
if command -v emcc >/dev/null && command -v chromium >/dev/null && command -v npm >/dev/null; then
  if us=$(./scripts/web-test.sh --bench); then web=("--web-frame-us=$us"); else echo "web frame not measured" >&2; fi
fi
exec build-bench/bench/vantorel_bench "${web[@]}" "$@"
