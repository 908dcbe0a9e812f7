#!/usr/bin/env bash
# Installs what the web build needs, all from Debian: emscripten, chromium (for the browser
# test), and the sources of the libraries the game links (SDL2, SDL2_mixer, SDL2_ttf,
# FreeType, SQLite, pugixml) which are then built for wasm under web/deps/ (git-ignored).
# emscripten's own "ports" download at build time; this avoids them.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
src="$here/deps/src"
need_browser="${1:-}"

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive

packages=(emscripten nodejs python3 cmake ninja-build libglm-dev nlohmann-json3-dev
  libstb-dev fonts-dejavu-core dpkg-dev python3 brotli)
[ "$need_browser" = --browser ] && packages+=(chromium)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

# Source packages need a deb-src entry; add one for bookworm when there is none.
have_src=0
grep -rqs '^deb-src\|^Types:.*deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/ && have_src=1
updated=0
if ((!have_src)); then
  echo "Adding a deb-src entry for bookworm" >&2
  printf '%s\n' "Types: deb-src" "URIs: http://deb.debian.org/debian" \
    "Suites: bookworm bookworm-updates" "Components: main" \
    "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" |
    "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/classact-web-src.sources >/dev/null
  "${sudo_cmd[@]}" apt-get update -qq; updated=1
fi
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}" >&2
  ((updated)) || "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi

mkdir -p "$src"
fetch_source() { # package, directory glob it unpacks to
  local pkg="$1" glob="$2"
  compgen -G "$src/$glob" >/dev/null && return 0
  echo "Fetching the Debian source of $pkg" >&2
  (cd "$src" && apt-get source -qq "$pkg" >&2)
}
fetch_source libsdl2 'libsdl2-2*/'
fetch_source libsdl2-mixer 'libsdl2-mixer-*/'
fetch_source libsdl2-ttf 'libsdl2-ttf-*/'
fetch_source freetype 'freetype-2*/'
fetch_source sqlite3 'sqlite3-3*/'
fetch_source pugixml 'pugixml-1*/'
