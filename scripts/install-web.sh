#!/usr/bin/env bash
# Installs what the web build and its browser test need on top of the
# native build's packages: the WebAssembly toolchain, Debian's Chromium, the
# tools that unpack source packages, and npm for the test's DevTools client.
set -euo pipefail
cd "$(dirname "$0")/.."
extra=(emscripten chromium dpkg-dev python3)
command -v npm >/dev/null || extra+=(npm)
./scripts/install-deps.sh "${extra[@]}"
