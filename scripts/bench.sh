#!/usr/bin/env bash
# bench.sh [--quick] [vantorel_bench options...]: builds the benchmarks in
# build-bench (optimised, with symbols for profiling) and runs them all. The
# figures, one line each with its target and PASS or MISS, go to stdout; the
# Google Benchmark table and progress go to stderr; the last figure, the
# smart player against the simple one, comes from scripts/balance.sh.
# Exits non-zero when a target is missed.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh >/dev/null
./scripts/build.sh build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOREL_BENCH=ON
# The web build's frame, when its toolchain is installed (scripts/install-web.sh).
web=()
if command -v emcc >/dev/null && command -v chromium >/dev/null && command -v npm >/dev/null; then
  if us=$(./scripts/web-test.sh --bench); then web=("--web-frame-us=$us"); else echo "web frame not measured" >&2; fi
fi
status=0
build-bench/bench/vantorel_bench "${web[@]}" "$@" || status=$?

# The smart player against the simple one on the same seeds (500 each; 50
# with --quick), through the balance harness.
seeds=500
for a in "$@"; do [ "$a" = --quick ] && seeds=50; done
./scripts/balance.sh $((seeds * 2)) --out build-bench/balance >/dev/null
ratio=$(sed -n -E "s/^The smart player's median score is ([0-9.]+) times.*/\1/p" build-bench/balance/report.md)
verdict=$(awk -v r="${ratio:-0}" 'BEGIN { print (r >= 2 ? "PASS" : "MISS") }')
echo "smart player's median score vs the simple player's, same $seeds seeds: ${ratio:-not measured}x (target >= 2) $verdict"
[ "$verdict" = PASS ] || status=1
exit $status
