#!/usr/bin/env bash
# Takes docs/exported-ring.png: exports a ring with the built program's command line (no
# display), then draws the STL file itself with the test set-up's picture tool on a private Xvfb
# server, so the picture shows what a slicer would get.
#
#   scripts/ring-picture.sh [build-dir] [output.png]
set -euo pipefail

root_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root_dir/build}"
output="${2:-$root_dir/docs/exported-ring.png}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

env -u DISPLAY XDG_CONFIG_HOME="$work/config" "$build/trivolute" --export "$work/ring.stl" \
  --size 54 --scale 2 --mode wave-all --cycle 3 --parameter 2
"$root_dir/scripts/xvfb.sh" "$build/tests/tools/trivolute_stl_picture" "$work/ring.stl" "$work/ring.ppm" 640 400
convert "$work/ring.ppm" "$output"
echo "$output"
