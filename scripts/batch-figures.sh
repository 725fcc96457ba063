#!/usr/bin/env bash
# The batch's figures on this machine: ROWS orders (10,000 by default, drawn from a fixed seed:
# dates 1950 to 2030, three of Mercury, Venus, Earth and Mars, ISO sizes 48 to 66, the shape
# modes of MODES, every one by default, cycles 0 to 12, parameters 0 to 3) made by one
# `trivolute --batch` into one empty folder, timed with the load beside it; then SAMPLE rows
# picked at random (50 by default) each written by its own `--export` and compared with cmp, and
# the whole batch made again into a second folder and every file compared with cmp. The folders
# go under TMPDIR and are removed at the end (10,000 rings of every mode take about 9 GB while
# the script runs; of the normal mode alone, under 1 GB).
#
#   scripts/batch-figures.sh [build-dir]   ROWS=10000 SAMPLE=50 SEED=20260101 MODES="normal twist"
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
program="$build/trivolute"
rows="${ROWS:-10000}"
sample="${SAMPLE:-50}"
seed="${SEED:-20260101}"
modes="${MODES:-normal wave-all twist sun scale}"
[ -x "$program" ] || { echo "batch-figures: no program at $program (make build first)" >&2; exit 2; }

work="$(mktemp -d "${TMPDIR:-/tmp}/trivolute-batch-figures-XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir "$work/first" "$work/second" "$work/single" "$work/config"
export XDG_CONFIG_HOME="$work/config"

# A linear congruential generator in awk's doubles (exact below 2^53), the same in every awk.
awk -v rows="$rows" -v seed="$seed" -v modes="$modes" 'BEGIN {
    x = seed % 2147483647
    split("mercury venus earth mars", body, " ")
    modeCount = split(modes, mode, " ")
    print "date,bodies,size,mode,cycle,parameter,file"
    for (r = 0; r < rows; ++r) {
        for (k = 1; k <= 4; ++k) order[k] = k
        for (k = 4; k > 1; --k) { x = (x * 48271) % 2147483647; j = 1 + x % k; t = order[k]; order[k] = order[j]; order[j] = t }
        x = (x * 48271) % 2147483647; year = 1950 + x % 81
        x = (x * 48271) % 2147483647; month = 1 + x % 12
        x = (x * 48271) % 2147483647; day = 1 + x % 28
        x = (x * 48271) % 2147483647; size = 48 + x % 19
        x = (x * 48271) % 2147483647; m = 1 + x % modeCount
        x = (x * 48271) % 2147483647; cycle = x % 13
        x = (x * 48271) % 2147483647; parameter = x % 4
        printf "%04d-%02d-%02d,\"%s,%s,%s\",%d,%s,%d,%d,ring%05d.stl\n", year, month, day,
            body[order[1]], body[order[2]], body[order[3]], size, mode[m], cycle, parameter, r
    }
}' > "$work/orders.csv"

echo "cores: $(nproc); load before: $(cut -d' ' -f1-3 /proc/loadavg)"
# A row the pipeline refuses (a band that passes through itself) is reported and the others go on.
start=$(date +%s.%N)
"$program" --batch "$work/orders.csv" --out "$work/first" || true
end=$(date +%s.%N)
echo "first batch: $rows rows in $(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", b - a }') s; load after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "files: $(ls "$work/first" | wc -l), $(du -sh "$work/first" | cut -f1)"

# SAMPLE rows at random, each through its own --export.
differ=0
for line in $(awk -v rows="$rows" -v n="$sample" -v seed="$seed" 'BEGIN {
        x = (seed * 7 + 1) % 2147483647
        while (count < n && count < rows) { x = (x * 48271) % 2147483647; k = 2 + x % rows; if (!(k in seen)) { seen[k] = 1; print k; ++count } }
    }'); do
    IFS=, read -r date b1 b2 b3 size mode cycle parameter file < <(sed -n "${line}p" "$work/orders.csv" | tr -d '"')
    if "$program" --export "$work/single/$file" --date "$date" --bodies "$b1,$b2,$b3" --size "$size" --mode "$mode" \
        --cycle "$cycle" --parameter "$parameter" >/dev/null 2>&1; then
        cmp -s "$work/single/$file" "$work/first/$file" || { echo "differs from its --export: $file (line $line)"; differ=$((differ + 1)); }
    elif [ -e "$work/first/$file" ]; then
        echo "refused by --export, written by the batch: $file (line $line)"; differ=$((differ + 1))
    fi
done
echo "$sample rows against their own --export: $differ differ"

start=$(date +%s.%N)
"$program" --batch "$work/orders.csv" --out "$work/second" 2>/dev/null || true
end=$(date +%s.%N)
echo "second batch: $(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", b - a }') s"
unequal=0
[ "$(ls "$work/first")" = "$(ls "$work/second")" ] || { echo "the two batches wrote different files"; unequal=1; }
for f in "$work/first"/*; do
    cmp -s "$f" "$work/second/$(basename "$f")" || unequal=$((unequal + 1))
done
echo "second batch against the first, file by file: $unequal differ"
[ "$differ" -eq 0 ] && [ "$unequal" -eq 0 ]
