#!/usr/bin/env bash
# The game runs from a copy of its build folder moved elsewhere, reading the assets beside it.
# Usage: relocated_build.sh BUILD_DIR
set -euo pipefail
build="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/moved"
cp -a "$build/app/class-act" "$build/app/assets" "$tmp/moved/"
cd "$tmp"
./moved/class-act --headless --seconds 2 --fresh --seed 1 --data-dir "$tmp/data"
grep -q "Assets from $tmp/moved/assets\$" "$tmp/data/class-act.log" ||
  { echo "the moved game did not read the assets beside it:"; grep "Assets from" "$tmp/data/class-act.log"; exit 1; }

# An asked-for folder that holds no assets is refused, naming the option.
if out="$(./moved/class-act --headless --assets-dir "$tmp/data" --seconds 1 2>&1)"; then
  echo "a folder without assets was accepted"; exit 1
fi
grep -q -- "--assets-dir" <<<"$out" || { echo "unclear message: $out"; exit 1; }
echo "relocated build: ok"
