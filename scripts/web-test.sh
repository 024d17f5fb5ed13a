#!/usr/bin/env bash
# web-test.sh: builds the web page (scripts/web.sh --build-only) and plays it
# in headless Chromium (tests/web/). The DevTools client comes from npm at
# the versions in package-lock.json; no browser is downloaded.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/web.sh --build-only
cd tests/web
export PUPPETEER_SKIP_DOWNLOAD=1
if [ ! -d node_modules ] || [ package-lock.json -nt node_modules ]; then
  npm ci --no-audit --no-fund --loglevel=error
  touch node_modules
fi
node --test browser.test.mjs
