#!/usr/bin/env bash
# web.sh [--host] [--port N] [--build-only]: installs what the web build
# needs, builds the libraries for WebAssembly once (cached, scripts/web-deps.sh),
# builds the page in build-web and serves it with Python's http.server on
# 127.0.0.1, printing the address to open. --host serves on this machine's
# network address instead, for a phone on the same network. JOBS limits the
# parallel build jobs (all cores by default).
set -euo pipefail
cd "$(dirname "$0")/.."
bind=127.0.0.1 port=8080 serve=1
while (($#)); do
  case "$1" in
    --host) bind=host ;;
    --port) port=${2:?--port needs a number}; shift ;;
    --build-only) serve=0 ;;
    *) echo "usage: $0 [--host] [--port N] [--build-only]" >&2; exit 2 ;;
  esac
  shift
done
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

./scripts/install-web.sh
roots=$(./scripts/web-deps.sh)
dir=build-web
if [ ! -f "$dir/CMakeCache.txt" ]; then
  emcmake cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release "$roots" >"$dir.configure.log" 2>&1 ||
    { cat "$dir.configure.log"; echo "web configure failed" >&2; exit 1; }
  rm -f "$dir.configure.log"
fi
if ! cmake --build "$dir" -j"${JOBS:-$(nproc)}" >"$dir/build.log" 2>&1; then
  grep -E -A5 "error|Error" "$dir/build.log" | head -80
  echo "web build failed (full log: $dir/build.log)" >&2
  exit 1
fi
echo "built $dir/vantorel.html" >&2
((serve)) || exit 0

if [ "$bind" = host ]; then
  bind=$(hostname -I | awk '{print $1}')
  [ -n "$bind" ] || { echo "this machine has no network address to serve on" >&2; exit 1; }
fi
echo "open http://$bind:$port/vantorel.html   (Ctrl-C stops the server)"
exec python3 -m http.server "$port" --bind "$bind" --directory "$dir"
