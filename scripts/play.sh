#!/usr/bin/env bash
# Plays the game in a window. Any arguments go to the game, e.g. --autoplay.
# JOBS sets the parallel build jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
echo "play.sh: checking the packages the game needs..."
./scripts/install-deps.sh
echo "play.sh: building the game, about a minute the first time (log: build/build.log)..."
BUILD_TARGET=vantorel ./scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "play.sh: starting ./build/vantorel $*"
exec ./build/vantorel "$@"
