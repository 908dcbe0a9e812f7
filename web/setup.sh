#!/usr/bin/env bash
# Installs what the web build needs, all from Debian: emscripten, chromium (for the browser
# test), and the sources of the libraries the game links (SDL2, SDL2_ttf,
# FreeType, SQLite, pugixml) which are then built for wasm under web/deps/ (git-ignored).
# emscripten's own "ports" download at build time; this avoids them.
#   web/setup.sh [--browser]
# Exits 77, after a line saying why, when this machine cannot provide the tools (nothing to
# install them with, a package or a source package that cannot be had): the web build is
# then skipped, not failed.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
src="$here/deps/src"
need_browser="${1:-}"
chromium="${CHROMIUM:-chromium}"

skip() { echo "web: SKIPPED: $*" >&2; exit 77; }

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo -n)
export DEBIAN_FRONTEND=noninteractive
# Waits for another apt run instead of failing on its lock; retries a dropped download.
apt=("${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -o Acquire::Retries=3)
can_install() {
  [ "$(id -u)" -eq 0 ] && return 0
  command -v sudo >/dev/null 2>&1 || skip "not root and no sudo: cannot install $*"
  sudo -n true 2>/dev/null || skip "sudo asks for a password here: cannot install $*"
}

packages=(emscripten nodejs python3 cmake ninja-build libglm-dev nlohmann-json3-dev
  libstb-dev fonts-dejavu-core dpkg-dev brotli build-essential tcl)   # the last two make sqlite3.c
[ "$need_browser" = --browser ] && packages+=(chromium)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

started=$SECONDS
# Source packages need a deb-src entry; add one for this release when there is none.
have_src=0
grep -rqs '^deb-src\|^Types:.*deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/ && have_src=1
updated=0
update() {
  # One unreachable list is not fatal: what is needed may still be there.
  "${apt[@]}" update -qq || echo "web: apt-get update reported errors (going on)" >&2
  updated=1
}
if ((!have_src)); then
  can_install "a deb-src entry"
  release="$(. /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME:-}")"
  echo "Adding a deb-src entry for ${release:-bookworm}" >&2
  printf '%s\n' "Types: deb-src" "URIs: http://deb.debian.org/debian" \
    "Suites: ${release:-bookworm} ${release:-bookworm}-updates" "Components: main" \
    "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" |
    "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/classact-web-src.sources >/dev/null ||
    skip "could not add a deb-src entry to /etc/apt/sources.list.d"
  update
fi
if ((${#missing[@]})); then
  can_install "${missing[*]}"
  echo "Installing: ${missing[*]}" >&2
  ((updated)) || update
  out="$(mktemp)"
  if ! "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}" >"$out" 2>&1; then
    tail -5 "$out" >&2; rm -f "$out"
    skip "these Debian packages could not be installed: ${missing[*]}"
  fi
  rm -f "$out"
fi
for tool in emcc emcmake node python3 cmake ninja; do
  command -v "$tool" >/dev/null 2>&1 || skip "'$tool' is not on PATH (PATH=$PATH)"
done
if [ "$need_browser" = --browser ]; then
  command -v "$chromium" >/dev/null 2>&1 || skip "Chromium ('$chromium') is not on PATH (PATH=$PATH)"
fi
echo "web: packages ready in $((SECONDS - started)) s" >&2

started=$SECONDS
mkdir -p "$src"
# Fetched into a folder of its own and moved in whole, so a broken fetch leaves nothing
# that would pass for a source tree next time.
fetch_source() { # package, directory glob it unpacks to
  local pkg="$1" glob="$2" tmp
  compgen -G "$src/$glob" >/dev/null && return 0
  echo "Fetching the Debian source of $pkg" >&2
  for try in 1 2; do
    tmp="$(mktemp -d "$src/.fetch-XXXXXX")"
    if (cd "$tmp" && apt-get -o Acquire::Retries=3 source -qq "$pkg" >fetch.log 2>&1); then
      rm -f "$tmp/fetch.log"; mv "$tmp"/* "$src/"; rmdir "$tmp"; return 0
    fi
    tail -3 "$tmp/fetch.log" >&2; rm -rf "$tmp"
    ((try == 2)) || { ((updated)) || update; sleep 5; }
  done
  skip "the Debian source package $pkg could not be fetched (no deb-src reachable?)"
}
fetch_source libsdl2 'libsdl2-2*/'
fetch_source libsdl2-ttf 'libsdl2-ttf-*/'
fetch_source freetype 'freetype-2*/'
fetch_source sqlite3 'sqlite3-3*/'
fetch_source pugixml 'pugixml-1*/'
echo "web: library sources ready in $((SECONDS - started)) s" >&2
