#!/usr/bin/env bash
# Whole-program figures of trivolute on this machine, each on a private Xvfb server and each
# beside the same figure of the bare window (bench/bare_window.cpp, a freeglut window that only
# clears, on the same OpenGL driver), in interleaved rounds, with the ratio of the medians:
#   - start-up: fork to the first frame on the screen (the window's pixels are polled with
#     XGetImage every 0.25 ms, so the resolution is well under a millisecond);
#   - idle CPU per second;
#   - frame pacing while the centre view is dragged with xdotool: time between frames whose
#     pixels change, and the CPU time (/proc/<pid>/stat, all threads) per frame;
#   - peak resident memory (VmHWM, RssAnon, RssFile from /proc/<pid>/status);
#   - then the program's VmRSS every 5 s of dragging (orbit, "year:", "cycle:", zoom);
#   - the Google Benchmark programs of bench/.
# Extra arguments go to the figures tool, e.g. --env LP_NUM_THREADS=2.
#
#   scripts/measure-figures.sh [build-dir] [figures options]   ROUNDS=5 DRAG_SECONDS=60 PACING_SECONDS=5
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
shift || true
rounds="${ROUNDS:-5}"
drag_seconds="${DRAG_SECONDS:-60}"
pacing_seconds="${PACING_SECONDS:-5}"

cmake -S "$root" -B "$build" -DBUILD_TESTING=ON -DTRIVOLUTE_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null

echo "## machine"
echo "cores: $(nproc); $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //')"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "## program (trivolute_figures)"
"$build/bench/trivolute_figures" --binary "$build/trivolute" --rounds "$rounds" \
  --pacing-seconds "$pacing_seconds" --drag-seconds "$drag_seconds" "$@"
echo
echo "## benchmarks (bench/)"
for b in "$build"/bench/*_bench; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$root/scripts/xvfb.sh" "$b" 2>/dev/null | sed -n '/^---/,$p'
done
