#!/usr/bin/env bash
# Builds the game's libraries for wasm from the Debian sources web/setup.sh unpacked, and
# stages them (with the header-only ones) under web/deps/prefix. Skips what is built.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
src="$here/deps/src"
work="$here/deps/build"
prefix="$here/deps/prefix"
export NODE_PATH=/usr/share/nodejs
. "$here/jobs.sh"
jobs="$(web_jobs)"
started=$SECONDS
mkdir -p "$work" "$prefix/include" "$prefix/lib"

one() { ls -d $src/$1 2>/dev/null | head -1; }

cmake_dep() { # name, source dir, cmake args...
  local name="$1" dir="$2"; shift 2
  [ -f "$work/$name.done" ] && return 0
  echo "web: building $name for wasm" >&2
  emcmake cmake -S "$dir" -B "$work/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name.log" 2>&1 || { tail -30 "$work/$name.log"; exit 1; }
  cmake --build "$work/$name" -j "$jobs" >>"$work/$name.log" 2>&1 || { tail -30 "$work/$name.log"; exit 1; }
  cmake --install "$work/$name" >>"$work/$name.log" 2>&1
  touch "$work/$name.done"
}

cmake_dep sdl2 "$(one 'libsdl2-2*/')" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
cmake_dep freetype "$(one 'freetype-2*/')" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_dep sdl2_ttf "$(one 'libsdl2-ttf-*/')" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2TTF_SAMPLES=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2" -Dfreetype_DIR="$prefix/lib/cmake/freetype"
cmake_dep pugixml "$(one 'pugixml-1*/')" -DPUGIXML_BUILD_TESTS=OFF

# SQLite: the amalgamation, made from the source package, built without threads. No threads
# and no shared memory in the page: no write-ahead log, a synced journal instead. Built for
# size, and without what the store never asks of it (JSON, UTF-16, shared cache, tracing and
# the like): a third of the wasm was SQLite. A change to these flags builds it again.
sqlite_flags=(-Oz -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_WAL -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0
  -DSQLITE_OMIT_JSON -DSQLITE_OMIT_DEPRECATED -DSQLITE_OMIT_SHARED_CACHE -DSQLITE_OMIT_UTF16
  -DSQLITE_OMIT_PROGRESS_CALLBACK -DSQLITE_OMIT_COMPLETE -DSQLITE_OMIT_GET_TABLE -DSQLITE_OMIT_DECLTYPE
  -DSQLITE_OMIT_AUTHORIZATION -DSQLITE_OMIT_TCL_VARIABLE -DSQLITE_OMIT_INCRBLOB -DSQLITE_DEFAULT_MEMSTATUS=0)
sqlite_stamp="$work/sqlite3/flags"
if [ ! -f "$prefix/lib/libsqlite3.a" ] || [ "$(cat "$sqlite_stamp" 2>/dev/null)" != "${sqlite_flags[*]}" ]; then
  echo "web: building sqlite3 for wasm" >&2
  sq="$(one 'sqlite3-3*/')"
  mkdir -p "$work/sqlite3"
  if [ ! -f "$work/sqlite3/sqlite3.c" ]; then
    (cd "$work/sqlite3" && "$sq/configure" --disable-tcl >configure.log 2>&1 && make sqlite3.c >make.log 2>&1) ||
      { tail -20 "$work/sqlite3/"*.log; exit 1; }
  fi
  emcc "${sqlite_flags[@]}" -c "$work/sqlite3/sqlite3.c" -o "$work/sqlite3/sqlite3.o"
  rm -f "$prefix/lib/libsqlite3.a"
  emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite3/sqlite3.o"
  cp "$work/sqlite3/sqlite3.h" "$work/sqlite3/sqlite3ext.h" "$prefix/include/"
  echo "${sqlite_flags[*]}" >"$sqlite_stamp"
fi

# Header-only libraries: copied in, so the host's /usr/include never joins the search path.
[ -d "$prefix/include/nlohmann" ] || cp -r /usr/include/nlohmann "$prefix/include/"
[ -d "$prefix/include/glm" ] || cp -r /usr/include/glm "$prefix/include/"
[ -f "$prefix/include/stb/stb_image_write.h" ] || { mkdir -p "$prefix/include/stb"; cp /usr/include/stb/stb_image*.h "$prefix/include/stb/"; }
echo "web: libraries for wasm ready in $((SECONDS - started)) s" >&2
