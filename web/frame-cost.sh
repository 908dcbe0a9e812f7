#!/usr/bin/env bash
# A frame of the web version against the desktop build's, in the same place: the first
# level of the day just after the teacher is picked (where the browser test takes its
# figures), 540x960.  web/frame-cost.sh   (prefix taskset -c 0,1 for two cores)
#   desktop, llvmpipe:      the whole frame, with the software-renderer settings the desktop
#                           picks (no multisampling, 3/4 scene) and with the ones the page
#                           gets (4x, full scene: WebGL hides the renderer's name)
#   desktop, no-op driver:  Mesa runs every GL call but draws nothing (GALLIUM_NOOP): the
#                           game's own work, update and draw lists, plus the GL front end
#   browser:                the browser test on SwiftShader and on llvmpipe (ANGLE on the
#                           system's GL): frames a second, and the game's code a frame
#                           (update, draw lists and WebGL calls, timed inside the wasm)
# Needs the desktop build (./test or tools/setup.sh build) and runs web/test.sh.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
game="${CLASSACT_BIN:-$root/build/app/class-act}"
work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
printf '%s\n' 'wait 2.5' 'tap Menus/CharacterSelection/FemaleTeacher' \
  'wait-for Menus/CharacterSelection/Canvas/ConfirmButton 2' 'wait 0.6' \
  'tap Menus/CharacterSelection/Canvas/ConfirmButton' 'wait 2' >"$work/s.txt"
desktop() { # label, environment...
  local label="$1"; shift
  env "$@" xvfb-run -a -s "-screen 0 1280x2048x24" "$game" --data-dir "$work/data" --fresh --mute --seed 1 \
    --size 540x960 --script "$work/s.txt" --bench-frames 300 --fps-cap 0 2>/dev/null |
    sed -n "s/^bench: [^:]*: \(mean [^;]*; [^;]*\);.*/$label: \1/p"
}
desktop "desktop, llvmpipe, its settings      "
desktop "desktop, llvmpipe, the page's settings" CLASSACT_SAMPLES=4 CLASSACT_SCENE_SCALE=1
desktop "desktop, no-op driver (own work)      " GALLIUM_NOOP=1 CLASSACT_SAMPLES=4 CLASSACT_SCENE_SCALE=1
for angle in swiftshader gl-egl; do
  CLASSACT_WEB_ANGLE=$angle "$here/test.sh" 2>&1 | sed -n "s/^web-test: about \(.*\)/browser, $angle: \1/p; s/^web-test: FAILED/browser, $angle: FAILED/p"
done
