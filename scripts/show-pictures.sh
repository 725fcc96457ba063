#!/usr/bin/env bash
# Takes docs/rendered-ring.png and docs/sheet.png: the built program's --render and --sheet of the
# README's ring (ISO 54, "wave all"), with no display, and the sheet's first page drawn by
# poppler (pdftoppm) at 100 dots per inch, as a customer's viewer shows it.
#
#   scripts/show-pictures.sh [build-dir] [docs-dir]
set -euo pipefail

root_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root_dir/build}"
docs="${2:-$root_dir/docs}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

ring=(--date 1969-07-20 --bodies earth,mars,venus --size 54 --scale 2 --mode wave-all --cycle 3 --parameter 2)
env -u DISPLAY XDG_CONFIG_HOME="$work/config" "$build/trivolute" --render "$docs/rendered-ring.png" --force \
  --pixels 1200x900 "${ring[@]}"
env -u DISPLAY XDG_CONFIG_HOME="$work/config" "$build/trivolute" --sheet "$work/sheet.pdf" "${ring[@]}" >/dev/null
pdftoppm -r 100 -f 1 -l 1 -singlefile -png "$work/sheet.pdf" "$work/sheet"
cp "$work/sheet.png" "$docs/sheet.png"
echo "$docs/sheet.png"
