#!/usr/bin/env bash
# fuzz.sh ci|long: builds the libFuzzer targets with clang in build-fuzz,
# replays every seed corpus in fuzz/corpus/, then fuzzes each target with a
# fixed seed (ci: 20 s each, long: 10 min each; FUZZ_SECONDS overrides).
# fuzz/NAME_fuzz.cpp reads its seeds from fuzz/corpus/NAME/. JOBS limits the
# parallel build jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  ci) seconds=${FUZZ_SECONDS:-20} ;;
  long) seconds=${FUZZ_SECONDS:-600} ;;
  *) echo "usage: $0 ci|long" >&2; exit 2 ;;
esac

dir=build-fuzz
if [ ! -f "$dir/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVANTOREL_FUZZ=ON -DVANTOREL_SANITIZE=ON -DVANTOREL_BENCH=OFF >/dev/null
fi
if ! cmake --build "$dir" -j"${JOBS:-$(nproc)}" --target fuzz_targets >"$dir/build.log" 2>&1; then
  cat "$dir/build.log"
  exit 1
fi

for src in fuzz/*_fuzz.cpp; do
  name=$(basename "$src" .cpp)
  bin=$dir/fuzz/$name
  corpus=fuzz/corpus/${name%_fuzz}
  echo "== $name: replay $corpus"
  "$bin" -runs=0 "$corpus"
  echo "== $name: ${seconds} s"
  found=$(mktemp -d)  # new inputs stay out of the tree
  log=$dir/$name.log
  mkdir -p "$dir/artifacts"
  status=0
  "$bin" -seed=1 -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$dir/artifacts/$name-" \
    "$found" "$corpus" >"$log" 2>&1 || status=$?
  rm -rf "$found"
  if [ "$status" -ne 0 ]; then cat "$log"; exit "$status"; fi
  tail -n 6 "$log"
done
