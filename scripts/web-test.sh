#!/usr/bin/env bash
# web-test.sh [--bench]: builds the web page (scripts/web.sh --build-only)
# and plays it in headless Chromium (tests/web/); with --bench, plays the
# benchmark's minute instead and prints the median frame in microseconds.
# The DevTools client comes from npm at the versions in package-lock.json;
# no browser is downloaded.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/web.sh --build-only >&2
cd tests/web
export PUPPETEER_SKIP_DOWNLOAD=1
if [ ! -d node_modules ] || [ package-lock.json -nt node_modules ]; then
  npm ci --no-audit --no-fund --loglevel=error >&2
  touch node_modules
fi
if [ "${1:-}" = --bench ]; then exec node frame_bench.mjs; fi
node --test browser.test.mjs
