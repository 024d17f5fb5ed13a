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
exec build-bench/bench/vantorel_bench "$@"
