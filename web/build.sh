#!/usr/bin/env bash
# Builds the web version, offline, from Debian packages only:
#   web/build.sh            install what is missing, build into build-web/site/
#   web/build.sh --serve    ... then serve it on 127.0.0.1 (web/serve.py options follow)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
serve=0
setup_args=()
serve_args=()
for a in "$@"; do
  case "$a" in
    --serve) serve=1 ;;
    --browser) setup_args+=(--browser) ;;
    *) serve_args+=("$a") ;;
  esac
done
export NODE_PATH=/usr/share/nodejs
"$here/setup.sh" "${setup_args[@]}"
"$here/build-deps.sh"

. "$here/jobs.sh"
started=$SECONDS
build="$root/build-web"
if [ ! -f "$build/build.ninja" ]; then
  emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${CLASSACT_WEB_BUILD_TYPE:-MinSizeRel} -DCLASSACT_BENCH=OFF \
    -DCMAKE_PROJECT_INCLUDE="$here/cmake/WebGlue.cmake" >&2
fi
cmake --build "$build" -j "$(web_jobs)" --target class-act >&2

site="$build/site"
mkdir -p "$site"
cp "$here/index.html" "$site/index.html"
for f in class-act.js class-act.wasm class-act.data; do
  cp "$build/app/$f" "$site/$f"
  gzip -9 -k -f -n "$site/$f"
  brotli -q 11 -f -o "$site/$f.br" "$site/$f"
done
python3 - "$site" <<'PY' >&2
import os, sys
site = sys.argv[1]
mb = lambda f: os.path.getsize(os.path.join(site, f)) / 1e6
wire = lambda z: mb("index.html") + sum(mb(f"class-act.{e}.{z}") for e in ("js", "wasm", "data"))
print(f"web: built {site} (wasm {mb('class-act.wasm'):.2f} MB, {mb('class-act.wasm.br'):.2f} MB with brotli, "
      f"{mb('class-act.wasm.gz'):.2f} MB gzipped; {wire('br'):.2f} MB over the wire in all, {wire('gz'):.2f} MB gzipped)")
PY
echo "web: game built in $((SECONDS - started)) s" >&2
((serve)) && exec python3 "$here/serve.py" "$site" "${serve_args[@]}"
exit 0
