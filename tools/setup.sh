#!/usr/bin/env bash
# Shared set-up for ./play and ./test: install what is missing, configure, build.
# Usage: tools/setup.sh BUILD_DIR [extra cmake args...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$1"; shift

packages=(build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libepoxy-dev libglm-dev
  libsqlite3-dev nlohmann-json3-dev libpugixml-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core xvfb xauth
  libegl-mesa0 libgl1-mesa-dri libglx-mesa0)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}" >&2
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi

if [ ! -f "$root/$build/build.ninja" ]; then
  cmake -S "$root" -B "$root/$build" -G Ninja "$@" >&2
fi
cmake --build "$root/$build" >&2
