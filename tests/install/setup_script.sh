#!/usr/bin/env bash
# tools/setup.sh on a machine it cannot change, and its configure and job-count choices,
# with apt-get, sudo, id, dpkg-query and cmake replaced by recorders.
# Usage: setup_script.sh SOURCE_DIR
set -euo pipefail
src="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
bin="$tmp/bin"; log="$tmp/log"; mkdir -p "$bin"
for t in bash dirname grep cat awk env mkdir touch; do ln -s "$(command -v "$t")" "$bin/$t"; done
stub() { printf '#!%s\n%s\n' "$(command -v bash)" "$2" >"$bin/$1"; chmod +x "$bin/$1"; }
stub dpkg-query 'exit 1'                                  # every package missing
stub id 'echo 1000'                                       # not root
stub nproc 'echo 4096'                                    # more cores than memory for them
stub apt-get 'echo "apt-get $*" >>'"$log"
stub cmake 'echo "cmake $*" >>'"$log"'
while (($#)); do [ "$1" = -B ] && { mkdir -p "$2"; touch "$2/build.ninja"; }; shift; done'
run() { PATH="$bin" bash "$src/tools/setup.sh" "$@" 2>>"$tmp/stderr"; }
fail() { echo "FAIL: $*"; echo "--- log:"; cat "$log" "$tmp/stderr" 2>/dev/null; exit 1; }

# No root, no sudo: says what to install and how, changes nothing.
if out="$(PATH="$bin" bash "$src/tools/setup.sh" "$tmp/b" 2>&1)"; then fail "went on without the packages"; fi
grep -q "apt-get install --no-install-recommends .*git" <<<"$out" || fail "no install line: $out"
grep -qi "not found" <<<"$out" && fail "raw shell error: $out"
[ ! -e "$log" ] || fail "ran something"

# With sudo: the non-interactive frontend survives sudo.
stub sudo 'echo "sudo $*" >>'"$log"'; exec "$@"'
run "$tmp/b" -DX=1
grep -qx "sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq" "$log" || fail "apt-get update not through sudo env"
grep -q "^sudo env DEBIAN_FRONTEND=noninteractive apt-get install .*desktop-file-utils" "$log" || fail "no install"
grep -q "^cmake -S .* -DX=1" "$log" || fail "no first configure"

# Same arguments: no configure; other arguments: configured again from scratch.
: >"$log"; run "$tmp/b" -DX=1
grep -q "^cmake -S" "$log" && fail "configured again with the same arguments"
: >"$log"; run "$tmp/b" -DX=2
grep -q "^cmake --fresh -S .* -DX=2" "$log" || fail "changed arguments ignored"

# Jobs bounded by memory (1.5 GiB each) as well as by the 4096 cores: no machine here has
# 6 TiB free, so fewer than 4096.
jobs="$(sed -n "s|^cmake --build $tmp/b -j \([0-9]*\)\$|\1|p" "$log")"
[ -n "$jobs" ] && ((jobs >= 1 && jobs < 4096)) || fail "jobs not bounded by memory: '$jobs'"
echo "setup script: ok"
