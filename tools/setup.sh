#!/usr/bin/env bash
# Shared set-up for ./play and ./test: install what is missing, configure, build.
# Usage: tools/setup.sh BUILD_DIR [extra cmake args...]
# CLASSACT_JOBS=N caps the build's parallel jobs (default: by cores and free memory).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$1"; shift

packages=(build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-ttf-dev libepoxy-dev libglm-dev
  libsqlite3-dev nlohmann-json3-dev libpugixml-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core xvfb xauth
  libegl-mesa0 libgl1-mesa-dri libglx-mesa0
  desktop-file-utils appstream man-db file)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  apt=(env DEBIAN_FRONTEND=noninteractive apt-get)
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      {
        echo "These Debian packages are missing: ${missing[*]}"
        echo "Install them as root (for example after 'su -'), then run this again:"
        echo "  apt-get update && apt-get install --no-install-recommends ${missing[*]}"
      } >&2
      exit 1
    fi
    # sudo drops the environment: the frontend goes through env on the far side.
    apt=(sudo "${apt[@]}")
  fi
  echo "Installing: ${missing[*]}" >&2
  "${apt[@]}" update -qq
  "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}" >&2
fi

# A C++ compile of this code takes up to about 1.5 GiB (more with the sanitizers): run no
# more jobs than the cores and the available memory allow.
jobs="${CLASSACT_JOBS:-}"
if [ -z "$jobs" ]; then
  cores="$(nproc)"
  avail_kb="$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null || echo 0)"
  by_memory=$((avail_kb / (1536 * 1024)))
  jobs=$((cores < by_memory ? cores : by_memory))
  ((jobs >= 1)) || jobs=1
fi

# Configure when the folder is new or the CMake arguments changed since the last configure
# (from scratch then, so an argument dropped from the line is dropped from the cache too).
case "$build" in /*) dir="$build" ;; *) dir="$root/$build" ;; esac
args_file="$dir/.setup-args"
wanted="$(printf '%s\n' "$@")"
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S "$root" -B "$dir" -G Ninja "$@" >&2
elif [ "$wanted" != "$(cat "$args_file" 2>/dev/null)" ]; then
  echo "CMake arguments changed: configuring $dir again" >&2
  cmake --fresh -S "$root" -B "$dir" -G Ninja "$@" >&2
fi
printf '%s' "$wanted" >"$args_file"
cmake --build "$dir" -j "$jobs" >&2
