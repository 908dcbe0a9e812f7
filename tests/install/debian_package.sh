#!/usr/bin/env bash
# `cpack -G DEB` packs the game with the libraries it links, the font and the GL driver as
# dependencies, and the installed tree under /usr.
# Usage: debian_package.sh BUILD_DIR
set -euo pipefail
build="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
(cd "$build" && cpack -G DEB -B "$tmp" >"$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log"; exit 1; }
deb="$(ls "$tmp"/class-act_*.deb)"
depends="$(dpkg-deb -f "$deb" Depends)"
for d in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libepoxy0 libsqlite3-0 fonts-dejavu-core libgl1-mesa-dri; do
  grep -q "\\b$d\\b" <<<"$depends" || { echo "missing dependency $d in: $depends"; exit 1; }
done
files="$(dpkg-deb -c "$deb" | awk '{print $6}')"
for f in ./usr/bin/class-act ./usr/share/class-act/data/schedule.json ./usr/share/applications/org.classact.ClassAct.desktop \
         ./usr/share/metainfo/org.classact.ClassAct.metainfo.xml ./usr/share/icons/hicolor/256x256/apps/class-act.png \
         ./usr/share/man/man6/class-act.6; do
  grep -qx "$f" <<<"$files" || { echo "not in the package: $f"; exit 1; }
done
echo "debian package: ok ($(basename "$deb"))"
