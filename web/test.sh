#!/usr/bin/env bash
# The web version in a real browser: builds it (installing Chromium too), serves it on a free
# local port, and runs web/browser-test.js against it in headless Chromium.
# Exit status: 0 passed, 77 skipped (this machine cannot provide the web tools or run
# Chromium; the line before says why), anything else failed.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
"$here/build.sh" --browser

started=$SECONDS
log="$(mktemp)"
server="" test_pid=""
cleanup() {
  [ -z "$test_pid" ] || kill "$test_pid" 2>/dev/null || true
  [ -z "$server" ] || kill "$server" 2>/dev/null || true
  [ -z "$test_pid" ] || wait "$test_pid" 2>/dev/null || true
  [ -z "$server" ] || wait "$server" 2>/dev/null || true
  rm -f "$log"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

python3 "$here/serve.py" "$root/build-web/site" --port 0 >"$log" 2>&1 &
server=$!
for _ in $(seq 300); do
  grep -q "served at" "$log" && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
url="$(grep -o 'http://[^ ]*' "$log" | head -1 || true)"
[ -n "$url" ] || { cat "$log"; echo "web-test: FAILED: the page server did not start" >&2; exit 1; }

# In the background and waited for, so a signal to this script ends the test at once.
status=0
node "$here/browser-test.js" "$url" &
test_pid=$!
wait "$test_pid" || status=$?
test_pid=""
echo "web: browser test done in $((SECONDS - started)) s" >&2
exit "$status"
