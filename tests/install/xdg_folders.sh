#!/usr/bin/env bash
# Without --data-dir the game writes progress and settings into the XDG data home and the log
# into the state home, and nowhere else; --help names both.
# Usage: xdg_folders.sh GAME
set -euo pipefail
game="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home" "$tmp/cwd"
cd "$tmp/cwd"
run() { env -u XDG_DATA_HOME -u XDG_STATE_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME HOME="$tmp/home" "$@"; }
run "$game" --headless --seconds 1 --seed 1 >/dev/null 2>&1
written="$(cd "$tmp" && find . -type f | sort)"
unexpected="$(grep -v -e '^./home/.local/share/class-act/' -e '^./home/.local/state/class-act/class-act.log$' <<<"$written" || true)"
[ -z "$unexpected" ] || { echo "written outside the data and state homes:"; echo "$unexpected"; exit 1; }
grep -q '^./home/.local/share/class-act/prefs.db$' <<<"$written" || { echo "no progress stored:"; echo "$written"; exit 1; }
grep -q '^./home/.local/state/class-act/class-act.log$' <<<"$written" || { echo "no log in the state home"; exit 1; }

help="$(run "$game" --help)"
grep -q "progress and settings  $tmp/home/.local/share/class-act\$" <<<"$help" || { echo "--help: $help"; exit 1; }
grep -q "log  *$tmp/home/.local/state/class-act/class-act.log\$" <<<"$help" || { echo "--help: $help"; exit 1; }
echo "xdg folders: ok"
