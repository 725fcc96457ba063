#!/usr/bin/env bash
# Takes docs/screenshot.png: runs the built program on a private Xvfb server with a fresh
# configuration directory (so the default settings are shown), waits until its window is up and
# its frames have settled, and crops the window out of the root window image.
# SCREENSHOT_SETTINGS names a folder whose files (controlPanelxml, designxml) the program starts
# with instead; SCREENSHOT_ACTIONS a bash file sourced once the window is up, with the window's
# corner on the root window in wx and wy, for the clicks and drags that show what is wanted.
#
#   scripts/screenshot.sh [binary] [output.png]   SCREENSHOT_SETTINGS=DIR SCREENSHOT_ACTIONS=FILE
set -euo pipefail

root_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
binary="${1:-$root_dir/build/trivolute}"
output="${2:-$root_dir/docs/screenshot.png}"
width=1024
height=650

if [ "${TRIVOLUTE_SCREENSHOT_INSIDE:-}" != 1 ]; then
  [ -x "$binary" ] || { echo "screenshot: no program at $binary (build it first)" >&2; exit 1; }
  mkdir -p "$(dirname "$output")"
  # A private display, so this never meets another test's pointer or windows.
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
if [ -n "${SCREENSHOT_SETTINGS:-}" ]; then cp "$SCREENSHOT_SETTINGS"/* "$work/config/trivolute/"; fi
XDG_CONFIG_HOME="$work/config" "$binary" >"$work/app.log" 2>&1 &
app_pid=$!

fail() {
  echo "screenshot: $*" >&2
  sed 's/^/  program: /' "$work/app.log" >&2 || true
  exit 1
}

# The window: the first visible one whose title is "trivolute" or begins with it (the title
# carries the date and the bodies after the name).
window=""
for _ in $(seq 1 100); do
  kill -0 "$app_pid" 2>/dev/null || fail "the program ended before its window appeared"
  window="$(xdotool search --onlyvisible --name '^trivolute( |$)' 2>/dev/null | head -n 1 || true)"
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no window appeared within 10 s"

geometry() {
  # Absolute position of the window's top-left corner on the root window.
  xwininfo -id "$window" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} END {print x, y}'
}

capture() {
  read -r wx wy < <(geometry)
  import -window root -crop "${width}x${height}+${wx}+${wy}" +repage "$1"
}

if [ -n "${SCREENSHOT_ACTIONS:-}" ]; then
  read -r wx wy < <(geometry)
  sleep 1
  # shellcheck source=/dev/null
  source "$SCREENSHOT_ACTIONS"
fi

# The first frames: wait until the window shows more than the clear colour and two captures
# a few frames apart agree.
previous="$work/a.png"
current="$work/b.png"
capture "$previous"
settled=""
for _ in $(seq 1 50); do
  sleep 0.2
  kill -0 "$app_pid" 2>/dev/null || fail "the program ended while drawing"
  capture "$current"
  colours="$(convert "$current" -format %k info:)"
  diff_pixels="$(compare -metric AE "$previous" "$current" null: 2>&1 || true)"
  if [ "$colours" -gt 16 ] && [ "$diff_pixels" = 0 ]; then
    settled=1
    break
  fi
  cp "$current" "$previous"
done
[ -n "$settled" ] || fail "the frames did not settle within 10 s"

cp "$current" "$output"
echo "screenshot: $output (${width}x${height})"
