#!/usr/bin/env bash
# Lists the tests of the last ctest run in BUILD_DIR that skipped, each with its reason.
# Usage: tools/skipped-tests.sh BUILD_DIR
log="$1/Testing/Temporary/LastTest.log"
[ -f "$log" ] || exit 0
awk '
  / Skipped$/ { getline reason; next }
  /^\[  SKIPPED \] / && reason != "" { name = $4; if (!(name in seen)) { seen[name] = 1; print "  " name ": " reason }; reason = "" }
' "$log" | sort
