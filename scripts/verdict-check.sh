#!/usr/bin/env bash
# The verdict tried as a jeweller would: build/tests/tools/trivolute_verdict_check judges many
# designs (every ring called ready has its process's wall and no facets that CGAL finds
# crossing), then every ring it calls ready for "printed in plastic" is sliced with PrusaSlicer's
# default profile. Prints the counts; exits 1 if any check fails.
#
#   scripts/verdict-check.sh [build-dir]
set -euo pipefail
build="${1:-build}"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
status=0
"$build/tests/tools/trivolute_verdict_check" "$out" || status=1
sliced=0 failed=0
for f in "$out"/ready-*.stl; do
  [ -e "$f" ] || continue
  if prusa-slicer --export-gcode -o "$f.gcode" "$f" > "$f.log" 2>&1; then
    sliced=$((sliced + 1))
  else
    failed=$((failed + 1))
    echo "not sliced: $(basename "$f"): $(grep -m1 -i "first layer\|error" "$f.log" || tail -1 "$f.log")"
  fi
done
echo "ready for printed in plastic: $sliced sliced, $failed not"
[ "$failed" -eq 0 ] || status=1
exit "$status"
