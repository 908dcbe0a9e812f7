#!/usr/bin/env bash
# `cmake --install` into a temporary prefix gives a game that runs from any folder with its
# assets from the prefix, and desktop files the validators accept.
# Usage: installed_game.sh BUILD_DIR
set -euo pipefail
build="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
prefix="$tmp/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

cd "$tmp"
"$prefix/bin/class-act" --headless --seconds 3 --fresh --seed 1 --data-dir "$tmp/data"
grep -q "Assets from $prefix/share/class-act\$" "$tmp/data/class-act.log" ||
  { echo "the installed game did not read its prefix's assets:"; grep "Assets from" "$tmp/data/class-act.log"; exit 1; }

fail=0
check() { [ -e "$prefix/$1" ] || { echo "not installed: $1"; fail=1; }; }
check share/class-act/data/schedule.json
check share/applications/org.classact.ClassAct.desktop
check share/metainfo/org.classact.ClassAct.metainfo.xml
check share/man/man6/class-act.6
for s in 16 24 32 48 64 128 256 512; do check "share/icons/hicolor/${s}x${s}/apps/class-act.png"; done
((fail == 0)) || exit 1

desktop-file-validate "$prefix/share/applications/org.classact.ClassAct.desktop"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/org.classact.ClassAct.metainfo.xml" >/dev/null ||
  { appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/org.classact.ClassAct.metainfo.xml"; exit 1; }
# The man page renders without complaint.
warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man6/class-act.6" 2>&1 >/dev/null)"
[ -z "$warnings" ] || { echo "man page: $warnings"; exit 1; }
echo "installed game: ok"
