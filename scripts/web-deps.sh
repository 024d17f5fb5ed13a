#!/usr/bin/env bash
# web-deps.sh: builds the web build's libraries for WebAssembly from Debian's
# source packages, at the versions the native build uses, and prints the
# CMake options that find them. Each library is built once into
#   ${VANTOREL_WEB_CACHE:-~/.cache/vantorel-web}/<source>-<version>-em<emcc version>/
# and reused from there; nothing of the system's apt state is touched (apt
# reads a private sources file and lists folder under the cache). JOBS limits
# the parallel jobs (default: all cores).
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
cache=${VANTOREL_WEB_CACHE:-$HOME/.cache/vantorel-web}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
mkdir -p "$cache"
emver=$(emcc -dumpversion)
jobs=${JOBS:-$(nproc)}

# One deb-src line per Debian archive that the machine's own apt uses.
write_sources() {
    {
        for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
            [ -f "$f" ] && sed -nE 's/^deb(\s+\[[^]]*\])?\s+/deb-src\1 /p' "$f"
        done
        for f in /etc/apt/sources.list.d/*.sources; do
            [ -f "$f" ] && awk '
                function flush() { if (types ~ /deb/ && uris != "") for (i = 1; i <= n; i++)
                    printf "deb-src [signed-by=%s] %s %s %s\n", key, uris, s[i], comps; types = uris = comps = key = ""; n = 0 }
                /^[[:space:]]*$/ { flush(); next }
                /^Types:/ { types = $0 } /^URIs:/ { uris = $2 } /^Components:/ { $1 = ""; comps = $0 }
                /^Signed-By:/ { key = $2 } /^Suites:/ { n = split(substr($0, 8), s, " ") }
                END { flush() }' "$f"
        done
    } | grep -E ' (https?|file):' | sed 's/\[signed-by=\] //' >"$1"
}

apt_options() {
    local dir=$cache/apt
    mkdir -p "$dir/lists/partial" "$dir/archives/partial"
    [ -s "$dir/sources.list" ] || write_sources "$dir/sources.list"
    echo -o Dir::Etc::SourceList="$dir/sources.list" -o Dir::Etc::SourceParts=/dev/null \
        -o Dir::State::Lists="$dir/lists" -o Dir::Cache="$dir" -o Dir::Cache::Archives="$dir/archives" \
        -o APT::Sandbox::User=root
}
# shellcheck disable=SC2046  # the options hold no spaces of their own
apt_private() { apt-get -q $(apt_options) "$@"; }
apt_private_cache() { apt-cache $(apt_options) "$@" 2>/dev/null; }

# fetch_source SOURCE VERSION: unpacks the source package into a new folder
# under the cache and prints that folder. The archive keeps only its newest
# revisions, and a mirror may lack some, so when VERSION cannot be had the
# others it lists are tried, newest first. The lists are read afresh for
# each package built (a few seconds beside minutes of building).
fetch_source() {
    apt_private update >&2
    local work v
    work=$(mktemp -d "$cache/src.XXXXXX")
    for v in "$2" $(apt_private_cache showsrc "$1" | sed -n 's/^Version: //p' | sort -u | sort -rV); do
        if (cd "$work" && apt_private source "$1=$v" >&2); then
            find "$work" -mindepth 1 -maxdepth 1 -type d -print -quit
            return
        fi
        rm -rf "${work:?}"/*
        echo "web-deps: $1 $v could not be fetched" >&2
    done
}

# native_version DEV_PACKAGE: the source name and version of an installed package.
native_version() {
    dpkg-query -W -f='${source:Package} ${source:Version}' "$1" 2>/dev/null ||
        { echo "web-deps: $1 is not installed (run scripts/install-deps.sh)" >&2; exit 1; }
}

prefixes=()
find_root() { local IFS=';'; echo "${prefixes[*]}"; }

# build DEV_PACKAGE RECIPE: builds the package's source with RECIPE (run in
# its source folder with $prefix set) unless it is cached. The cache entry is
# named for the version built; a link named for the native version finds it.
build() {
    local name ver src built started=$SECONDS
    read -r name ver <<<"$(native_version "$1")"
    local key=$cache/$name-${ver//:/_}-em$emver
    if [ ! -f "$key/.done" ]; then
        echo "web-deps: building $name $ver for WebAssembly" >&2
        src=$(fetch_source "$name" "$ver")
        [ -n "$src" ] || { echo "web-deps: no source for $name" >&2; exit 1; }
        built=$(basename "$(ls "$(dirname "$src")"/*.dsc)" .dsc)
        prefix=$cache/$name-${built#*_}-em$emver
        rm -rf "$prefix"
        (cd "$src" && "$2") >"$cache/$name.log" 2>&1 ||
            { tail -40 "$cache/$name.log" >&2; echo "web-deps: $name failed (log: $cache/$name.log)" >&2; exit 1; }
        rm -rf "$(dirname "$src")"
        touch "$prefix/.done"
        [ "$prefix" = "$key" ] || ln -sfn "$(basename "$prefix")" "$key"
        echo "web-deps: $name ${built#*_} built in $((SECONDS - started)) s" >&2
    fi
    prefix=$(readlink -f "$key")
    prefixes+=("$prefix")
}

cmake_lib() {  # extra CMake options...
    emcmake cmake -S . -B embuild -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DBUILD_SHARED_LIBS=OFF -DCMAKE_FIND_ROOT_PATH="$(find_root)" "$@"
    cmake --build embuild -j"$jobs"
    cmake --install embuild
}

zlib_recipe() { emconfigure ./configure --static --prefix="$prefix" && emmake make -j"$jobs" install; }
png_recipe() {
    cmake_lib -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DZLIB_ROOT="${prefixes[0]}" \
        -DZLIB_INCLUDE_DIR="${prefixes[0]}/include" -DZLIB_LIBRARY="${prefixes[0]}/lib/libz.a" -DM_LIBRARY=
}
# With the zlib above: its own copy of zlib would clash with it at link time.
freetype_recipe() {
    cmake_lib -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
        -DFT_DISABLE_BROTLI=ON
}
sdl_recipe() { cmake_lib -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF; }
ttf_recipe() {
    cmake_lib -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_VENDORED=OFF \
        -DSDL2_DIR="$sdl_prefix/lib/cmake/SDL2" -DFREETYPE_INCLUDE_DIRS="$ft_prefix/include/freetype2" \
        -DFREETYPE_LIBRARY="$ft_prefix/lib/libfreetype.a"
}
box2d_recipe() {
    cmake_lib -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
}

build zlib1g-dev zlib_recipe
build libpng-dev png_recipe
build libfreetype-dev freetype_recipe
ft_prefix=$prefix
build libsdl2-dev sdl_recipe
sdl_prefix=$prefix
build libsdl2-ttf-dev ttf_recipe
build libbox2d-dev box2d_recipe

# The JSON library is headers only: its Debian package serves as it is.
json=$cache/nlohmann-json-$(dpkg-query -W -f='${Version}' nlohmann-json3-dev)
if [ ! -f "$json/.done" ]; then
    mkdir -p "$json/include" "$json/share/cmake"
    cp -r /usr/include/nlohmann "$json/include/"
    cp -r /usr/share/cmake/nlohmann_json "$json/share/cmake/"
    touch "$json/.done"
fi
prefixes+=("$json")

echo "-DCMAKE_FIND_ROOT_PATH=$(find_root)"
