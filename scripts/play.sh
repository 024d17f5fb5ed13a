#!/usr/bin/env bash
# Plays the game in a window. Any arguments go to the game, e.g. --autoplay.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
exec ./build/vantorel "$@"
