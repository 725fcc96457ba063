#!/usr/bin/env bash
# Takes docs/inscription-window.png: the window with an inscription, its letters drawn in the
# three ring views. Runs the built program on a private Xvfb server with settings of its own (20
# July 1969, Earth, Mars, Venus; a flat bore; the suggestion "20·VII·1969 ♁♂♀" at 180°, the far
# side of the band, whose letters the front views see from inside the band), shows the panel
# "inscription", moves the perspective camera in with a right drag, waits until the frames
# settle and crops the window out of the root window image.
#
#   scripts/inscription-screenshot.sh [binary] [output.png]
set -euo pipefail

root_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
binary="${1:-$root_dir/build/trivolute}"
output="${2:-$root_dir/docs/inscription-window.png}"
width=1024
height=650

if [ "${TRIVOLUTE_SCREENSHOT_INSIDE:-}" != 1 ]; then
  [ -x "$binary" ] || { echo "inscription-screenshot: no program at $binary (build it first)" >&2; exit 1; }
  mkdir -p "$(dirname "$output")"
  TRIVOLUTE_SCREENSHOT_INSIDE=1 exec "$root_dir/scripts/xvfb.sh" "${BASH_SOURCE[0]}" "$binary" "$output"
fi

work="$(mktemp -d)"
app_pid=""
cleanup() {
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/config/trivolute"
element() { printf '<%s>\n    <val_0>%s</val_0>\n</%s>\n' "$1" "$2" "$1"; }
{
  element YEAR 1969.000000; element MONTH 7.000000; element DATE 20.000000
  element planet_0 3.000000; element planet_1 4.000000; element planet_2 2.000000
} >"$work/config/trivolute/controlPanelxml"
printf '%s\n' '<BORE value="flat" />' '<INSCRIPTION value="20·VII·1969 ♁♂♀" />' \
  '<INSCRIPTION_ANGLE value="180" />' >"$work/config/trivolute/designxml"

XDG_CONFIG_HOME="$work/config" "$binary" >"$work/app.log" 2>&1 &
app_pid=$!

fail() {
  echo "inscription-screenshot: $*" >&2
  sed 's/^/  program: /' "$work/app.log" >&2 || true
  exit 1
}

window=""
for _ in $(seq 1 100); do
  kill -0 "$app_pid" 2>/dev/null || fail "the program ended before its window appeared"
  window="$(xdotool search --onlyvisible --name '^trivolute( |$)' 2>/dev/null | head -n 1 || true)"
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no window appeared within 10 s"
read -r wx wy < <(xwininfo -id "$window" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} END {print x, y}')
sleep 1

# The panel's fifth tab, "inscription" (tab i at the panel's x + 10 + 25 i, 30 below its top).
xdotool mousemove $((wx + 580 + 10 + 25 * 4 + 12)) $((wy + 20 + 30 + 5)) click 1
sleep 0.3
# A right drag upward in the centre view moves its camera in.
xdotool mousemove $((wx + 400)) $((wy + 600)) mousedown 3
for y in 560 520 480; do xdotool mousemove $((wx + 400)) $((wy + y)); sleep 0.1; done
xdotool mouseup 3

capture() { import -window root -crop "${width}x${height}+${wx}+${wy}" +repage "$1"; }
previous="$work/a.png"
current="$work/b.png"
capture "$previous"
settled=""
for _ in $(seq 1 50); do
  sleep 0.3
  kill -0 "$app_pid" 2>/dev/null || fail "the program ended while drawing"
  capture "$current"
  diff_pixels="$(compare -metric AE "$previous" "$current" null: 2>&1 || true)"
  if [ "$diff_pixels" = 0 ]; then
    settled=1
    break
  fi
  cp "$current" "$previous"
done
[ -n "$settled" ] || fail "the frames did not settle within 15 s"
cp "$current" "$output"
echo "inscription-screenshot: $output (${width}x${height})"
