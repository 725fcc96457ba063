#!/usr/bin/env bash
# Takes docs/inscription.png: the letters read back from a file. A band with the suggested
# inscription for 20 July 1969 and Earth, Mars, Venus cut into its comfort bore is written as an
# STL (no display), then the STL itself is drawn from inside the band, as one holding the ring
# looks into it, with the test set-up's picture tool on a private Xvfb server.
#
#   scripts/inscription-picture.sh [build-dir] [output.png]
set -euo pipefail

root_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root_dir/build}"
output="${2:-$root_dir/docs/inscription.png}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

env -u DISPLAY "$build/tests/tools/trivolute_inscribed_band" "$work/band.stl" \
  "20·VII·1969 ♁♂♀" comfort 0
"$root_dir/scripts/xvfb.sh" "$build/tests/tools/trivolute_stl_picture" "$work/band.stl" "$work/band.ppm" \
  900 300 --inside 0
convert "$work/band.ppm" "$output"
echo "$output"
