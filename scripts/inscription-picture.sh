#!/usr/bin/env bash
# Takes docs/inscription.png: the letters read back from a file. The built program exports the
# ring of 20 July 1969 for Earth, Mars and Venus at ISO 54 with a comfort bore and its suggested
# inscription (no display), then the STL itself is drawn from inside the band, as one holding the
# ring looks into it, with the test set-up's picture tool on a private Xvfb server.
#
#   scripts/inscription-picture.sh [build-dir] [output.png]
set -euo pipefail

root_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root_dir/build}"
output="${2:-$root_dir/docs/inscription.png}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

env -u DISPLAY XDG_CONFIG_HOME="$work/config" "$build/trivolute" --export "$work/ring.stl" \
  --date 1969-07-20 --bodies earth,mars,venus --size 54 --bore comfort --inscription-suggested >/dev/null
"$root_dir/scripts/xvfb.sh" "$build/tests/tools/trivolute_stl_picture" "$work/ring.stl" "$work/ring.ppm" \
  900 300 --inside 0
convert "$work/ring.ppm" "$output"
echo "$output"
