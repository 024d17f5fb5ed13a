#!/usr/bin/env bash
# Runs every test: the normal build, then the same suites under ASan+UBSan,
# the browser test when the web toolchain is there, and the fuzz corpora.
# JOBS limits the parallel jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
jobs=${JOBS:-$(nproc)}

echo "== build"
./scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOREL_WERROR=ON
echo "== tests"
ctest --test-dir build --output-on-failure -j"$jobs" --timeout 300

echo "== sanitizer build"
./scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DVANTOREL_SANITIZE=ON -DVANTOREL_BENCH=OFF -DVANTOREL_WERROR=ON
echo "== tests under sanitizers"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 600

if command -v emcc >/dev/null && command -v chromium >/dev/null && command -v npm >/dev/null; then
  echo "== web build and browser test"
  ./scripts/web-test.sh
fi

if [ -x scripts/fuzz.sh ]; then
  echo "== fuzz corpus replay"
  ./scripts/fuzz.sh ci
fi
