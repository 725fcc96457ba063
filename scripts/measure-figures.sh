#!/usr/bin/env bash
# Whole-program figures of trivolute on this machine, each on a private Xvfb server:
#   - start-up: fork of the program to its first frame on the screen (the window's pixels are
#     polled with XGetImage every 0.25 ms, so the resolution is well under a millisecond);
#   - frame pacing while the centre view is orbited with xdotool: time between frames whose
#     pixels change, and the program's CPU time (/proc/<pid>/stat, all threads) per frame;
#   - memory: VmRSS/VmHWM/RssAnon/RssFile from /proc/<pid>/status after start and every 5 s of
#     a minute of dragging (orbit, "year:", "cycle:", zoom), against a bare freeglut window on
#     the same OpenGL driver as the floor;
#   - the Google Benchmark programs of bench/.
#
#   scripts/measure-figures.sh [build-dir]        STARTS=20 DRAG_SECONDS=60 PACING_SECONDS=5
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
starts="${STARTS:-20}"
drag_seconds="${DRAG_SECONDS:-60}"
pacing_seconds="${PACING_SECONDS:-5}"

cmake -S "$root" -B "$build" -DBUILD_TESTING=ON -DTRIVOLUTE_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null

echo "## machine"
echo "cores: $(nproc); $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //')"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "## program (trivolute_figures)"
"$build/bench/trivolute_figures" --binary "$build/trivolute" --starts "$starts" \
  --pacing-seconds "$pacing_seconds" --drag-seconds "$drag_seconds"
echo
echo "## benchmarks (bench/)"
for b in "$build"/bench/*_bench; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$root/scripts/xvfb.sh" "$b" 2>/dev/null | sed -n '/^---/,$p'
done
