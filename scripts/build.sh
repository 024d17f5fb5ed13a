#!/usr/bin/env bash
# build.sh DIR [cmake options...]: configures (again when options are given,
# which then change the cache) and builds; on failure prints the compiler's
# errors and exits non-zero. BUILD_TARGET names one
# target to build (default: all); JOBS the parallel jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1; shift
if [ ! -f "$dir/CMakeCache.txt" ] || [ $# -gt 0 ]; then
  cmake -S . -B "$dir" "$@" >/dev/null
fi
mkdir -p "$dir"
target=()
[ -n "${BUILD_TARGET:-}" ] && target=(--target "$BUILD_TARGET")
if ! cmake --build "$dir" "${target[@]}" -j"${JOBS:-$(nproc)}" >"$dir/build.log" 2>&1; then
  grep -E -A5 "error|Error" "$dir/build.log" | head -80
  echo "build failed in $dir (full log: $dir/build.log)"
  exit 1
fi
