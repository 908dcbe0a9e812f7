#!/usr/bin/env bash
# The web version in a real browser: builds it (installing Chromium too), serves it on a free
# local port, and runs web/browser-test.js against it in headless Chromium.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
"$here/build.sh" --browser
log="$(mktemp)"
python3 "$here/serve.py" "$root/build-web/site" --port 0 >"$log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; rm -f "$log"' EXIT
for _ in $(seq 50); do grep -q "served at" "$log" && break; sleep 0.1; done
url="$(grep -o 'http://[^ ]*' "$log" | head -1)"
[ -n "$url" ] || { cat "$log"; exit 1; }
node "$here/browser-test.js" "$url"
