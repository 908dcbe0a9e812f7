#!/usr/bin/env bash
# Takes the same screenshots of a played day, so a change to what the player sees can be
# compared before and after: tools/screens.sh OUT_DIR [WxH] [EVERY_SECONDS] [COUNT]
# Game time moves a fixed step a frame, so the same shot shows the same moment.
# Needs a built game (./play or ./test once) and xvfb-run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:?usage: tools/screens.sh OUT_DIR [WxH] [EVERY_SECONDS] [COUNT]}"
size="${2:-540x960}"; every="${3:-3}"; count="${4:-20}"
mkdir -p "$out"
script="$(mktemp)"; data="$(mktemp -d)"
trap 'rm -rf "$script" "$data"' EXIT
{
  echo "wait 0.5"; echo "screenshot $out/00_splash.png"
  for i in $(seq -w 1 "$count"); do echo "wait $every"; echo "screenshot $out/shot_$i.png"; done
  echo quit
} > "$script"
xvfb-run -a -s "-screen 0 2000x2000x24" "$root/build/app/class-act" --size "$size" --autoplay --seed 1 --fixed-step --mute \
  --fresh --data-dir "$data" --script "$script" > /dev/null
echo "screenshots in $out"
