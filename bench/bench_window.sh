#!/usr/bin/env bash
# Times a window of the real game on one scene: bench/bench_window.sh SCENE [options]
#   SCENE: splash | menu | ask-the-class | sharpen-the-pencil
#   --size WxH    window size (default 540x960)
#   --frames N    frames measured once the scene is up (default 300)
#   --capped      keep the frame cap (the display's rate) instead of running uncapped
# Any other argument goes to the game. Prints the game's "bench:" line: frame times
# (mean, p50, p95, p99, worst), fps, the draws and triangles of the last frame, launch to
# first frame, peak memory and the processor cores used while measuring. Runs under
# xvfb-run when there is no display; LP_NUM_THREADS is passed on (the issue measures 2).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="${CLASSACT_BIN:-$root/build/app/class-act}"
scene="${1:-}"; shift || true
size=540x960 frames=300 cap=(--fps-cap 0) extra=()
while (($#)); do
  case "$1" in
    --size) size="$2"; shift 2 ;;
    --frames) frames="$2"; shift 2 ;;
    --capped) cap=(); shift ;;
    *) extra+=("$1"); shift ;;
  esac
done
work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
ln -s "$root/assets/data/levels" "$work/levels"
pick_teacher='wait 2.5
tap Menus/CharacterSelection/FemaleTeacher
wait-for Menus/CharacterSelection/Canvas/ConfirmButton 2
wait 0.6
tap Menus/CharacterSelection/Canvas/ConfirmButton
wait 3'
level() {
  printf '{"days":[{"classes":[{"name":"Maths","room":0,"minPay":10,"maxPay":20}],"levels":[%s]}]}\n' "$1" >"$work/day.json"
}
case "$scene" in
  splash) frames=1; printf 'wait 0\n' >"$work/s.txt" ;;
  menu) printf 'wait 2.5\n' >"$work/s.txt"; cap=() ;;
  ask-the-class)
    level '{"level":"AskTheClassLevel","values":"levels/ask_maths_1.json"}'
    printf '# schedule: day.json\n%s\ntap AskTheClassLevel/LevelCanvas/TaskUi/AskButton\nwait 2\n' "$pick_teacher" >"$work/s.txt" ;;
  sharpen-the-pencil)
    level '{"level":"SharpenThePencilLevel"}'
    printf '# schedule: day.json\n%s\n' "$pick_teacher" >"$work/s.txt" ;;
  *) echo "usage: $0 splash|menu|ask-the-class|sharpen-the-pencil [--size WxH] [--frames N] [--capped]" >&2; exit 2 ;;
esac
run=("$game" --data-dir "$work/data" --fresh --mute --seed 1 --size "$size" --script "$work/s.txt"
     --bench-frames "$frames" "${cap[@]}" "${extra[@]}")
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  xvfb-run -a -s "-screen 0 1280x2048x24" "${run[@]}" 2>/dev/null | grep '^bench:'
else
  "${run[@]}" 2>/dev/null | grep '^bench:'
fi
