#!/usr/bin/env bash
# install-deps.sh [more packages...]: installs the Debian packages the
# build, the game and the tests need, and any named, only those missing.
set -euo pipefail
packages=(cmake g++ clang libbox2d-dev libsdl2-dev libsdl2-ttf-dev libpng-dev
  nlohmann-json3-dev gettext libgtest-dev libbenchmark-dev fonts-dejavu-core xvfb chrony
  parallel gnuplot-nox "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get -o DPkg::Lock::Timeout=600 install -y -qq "${missing[@]}" >/dev/null
fi
