#!/usr/bin/env bash
# Fuzzes each reader of outside input for a while:
#   tools/fuzz.sh [SECONDS] [TARGET...]      (default 60 s each; targets: fuzz/fuzz_*.cpp names
#                                             without "fuzz_", e.g. schedule store_file)
# With clang: libFuzzer with the address and undefined-behaviour sanitizers, built in
# build-fuzz/. Without clang: the g++ sanitizer build (build-asan/) runs each target's plain
# mutation loop instead. New corpus entries stay in build-fuzz/corpus/; a crash is saved to
# fuzz/crashes/<target>/, where the CTest replay keeps checking it once it is mended.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
shift || true
targets=("$@")
if ((${#targets[@]} == 0)); then
  for f in "$root"/fuzz/fuzz_*.cpp; do n="$(basename "$f" .cpp)"; targets+=("${n#fuzz_}"); done
fi
jobs=6
san="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=undefined,float-cast-overflow"

if command -v clang++ >/dev/null && command -v clang >/dev/null; then
  mode=libfuzzer
  build="$root/build-fuzz"
  if [ ! -f "$build/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCLASSACT_LIBFUZZER=ON -DCLASSACT_BENCH=OFF \
      -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link $san" -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link $san" \
      -DCMAKE_EXE_LINKER_FLAGS="$san" >&2
  fi
else
  mode=loop
  build="$root/build-asan"
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCLASSACT_SANITIZE=ON -DCLASSACT_BENCH=OFF >&2
  fi
fi
cmake --build "$build" -j "$jobs" --target "${targets[@]/#/fuzz_}" >&2

status=0
summary=()
for t in "${targets[@]}"; do
  exe="$build/fuzz/fuzz_$t"
  seeds="$root/fuzz/corpus/$t"
  crashes="$root/fuzz/crashes/$t"
  mkdir -p "$crashes"
  log="$build/fuzz/fuzz_$t.log"
  echo "== fuzz_$t ($mode, ${seconds}s)" >&2
  if [ "$mode" = libfuzzer ]; then
    work="$build/corpus/$t"
    mkdir -p "$work"
    if "$exe" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$crashes/" \
         -max_len=65536 -timeout=10 "$work" "$seeds" >"$log" 2>&1; then result=ok; else result=CRASH; status=1; fi
    execs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')"
  else
    if (cd "$crashes" && "$exe" --seconds "$seconds" "$seeds") >"$log" 2>&1; then result=ok; else result=CRASH; status=1; fi
    execs="$(grep -o '[0-9]* runs' "$log" | grep -o '^[0-9]*' || echo '?')"
  fi
  summary+=("fuzz_$t: $execs executions, $result (log: $log)")
done
printf '%s\n' "${summary[@]}"
exit "$status"
