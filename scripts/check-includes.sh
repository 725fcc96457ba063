#!/usr/bin/env bash
# Checks the #include "..." lines of the program's code (app, views, ring, panel, ephemeris,
# kit, files; tests, bench and fuzz may include anything):
#   - no include cycle between files;
#   - the modules' arrows point one way: app -> views, ring, panel, ephemeris -> kit, and app,
#     panel -> files. kit includes only kit, files only files; ephemeris and ring include only
#     themselves and kit; panel itself, kit and files; views only itself and kit, except the
#     drawing operations of testApp (views/testApp*.cpp), which belong to app.
# Prints each fault as "file: ..." and exits 1 if there is any; run by ctest (include_check).
#
#   scripts/check-includes.sh [source-root]
set -euo pipefail

root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$root"

modules=(app views ring panel ephemeris kit files)
files=$(find "${modules[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

# One edge "from to" per quoted include; paths are from the root, as the code writes them.
edges=$(for f in $files; do
  sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$f" | while read -r to; do
    echo "$f $to"
  done
done)

awk '
function module(path,    m) {
    m = path
    sub(/\/.*/, "", m)
    if (path ~ /^views\/testApp[^\/]*\.cpp$/) m = "app"
    return m
}
BEGIN {
    allowed["app"] = " app views ring panel ephemeris kit files "
    allowed["views"] = " views kit "
    allowed["ring"] = " ring kit "
    allowed["panel"] = " panel kit files "
    allowed["ephemeris"] = " ephemeris kit "
    allowed["kit"] = " kit "
    allowed["files"] = " files "
    faults = 0
}
{
    from = $1; to = $2
    n[from]++; out[from, n[from]] = to
    node[from] = 1; node[to] = 1
    mf = module(from); mt = module(to)
    if (!(mt in allowed)) next
    if (index(allowed[mf], " " mt " ") == 0) {
        printf "%s: includes %s: %s may not use %s\n", from, to, mf, mt
        faults++
    }
}
END {
    # Depth-first search without recursion: colour 1 on the path, 2 done.
    for (start in node) {
        if (colour[start]) continue
        depth = 1; stack[1] = start; next_edge[1] = 1; colour[start] = 1
        while (depth > 0) {
            v = stack[depth]
            if (next_edge[depth] > n[v]) { colour[v] = 2; depth--; continue }
            w = out[v, next_edge[depth]]; next_edge[depth]++
            if (colour[w] == 1) {
                cycle = w
                for (i = depth; i >= 1 && stack[i] != w; i--) cycle = stack[i] " -> " cycle
                printf "%s: include cycle: %s -> %s\n", w, w, cycle
                faults++
            } else if (!colour[w]) {
                depth++; stack[depth] = w; next_edge[depth] = 1; colour[w] = 1
            }
        }
    }
    if (faults) { printf "%d include fault(s)\n", faults; exit 1 }
    printf "includes: no cycle, every module arrow points the allowed way (%d files)\n", length(node)
}
' <<<"$edges"
