#!/usr/bin/env bash
# Takes docs/inscription-window.png: the window with an inscription, its letters drawn in the
# three ring views. The screenshot script with settings of its own (20 July 1969, Earth, Mars,
# Venus; a flat bore; the suggestion "20·VII·1969 ♁♂♀" at 180°, the far side of the band, whose
# letters the front views see from inside the band), the panel "inscription" shown and the
# perspective camera moved in with a right drag.
#
#   scripts/inscription-screenshot.sh [binary] [output.png]
set -euo pipefail

root_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
binary="${1:-$root_dir/build/trivolute}"
output="${2:-$root_dir/docs/inscription-window.png}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

element() { printf '<%s>\n    <val_0>%s</val_0>\n</%s>\n' "$1" "$2" "$1"; }
{
  element YEAR 1969.000000; element MONTH 7.000000; element DATE 20.000000
  element planet_0 3.000000; element planet_1 4.000000; element planet_2 2.000000
} >"$work/controlPanelxml"
printf '%s\n' '<BORE value="flat" />' '<INSCRIPTION value="20·VII·1969 ♁♂♀" />' \
  '<INSCRIPTION_ANGLE value="180" />' >"$work/designxml"

cat >"$work/actions.sh" <<'ACTIONS'
# The panel's fifth tab, "inscription" (tab i at the panel's x + 10 + 25 i, 30 below its top).
xdotool mousemove $((wx + 580 + 10 + 25 * 4 + 12)) $((wy + 20 + 30 + 5)) click 1
sleep 0.3
# A right drag upward in the centre view moves its camera in.
xdotool mousemove $((wx + 400)) $((wy + 600)) mousedown 3
for y in 560 520 480; do xdotool mousemove $((wx + 400)) $((wy + y)); sleep 0.1; done
xdotool mouseup 3
ACTIONS

SCREENSHOT_SETTINGS="$work" SCREENSHOT_ACTIONS="$work/actions.sh" "$root_dir/scripts/screenshot.sh" "$binary" "$output"
