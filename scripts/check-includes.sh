#!/usr/bin/env bash
# Checks the #include lines of the program's code against its modules and its CMake targets
# (tests, bench and fuzz may include anything):
#   - no include cycle between files, and no circle between units (X.h and X.cpp are one unit,
#     so X.cpp -> Y.h with Y.cpp -> X.h is a circle though no file includes itself);
#   - the modules' arrows point one way (the table `arrows` below): app -> views, ring, panel,
#     ephemeris -> kit; design between app and ring, ephemeris; the picture and sheet (sheet)
#     between app and views; the settings file
#     (panel/settings) below the panel, using only the kit and the file library (files), which
#     uses nothing else; app and panel may use files too; the web page's binding (web) the pure
#     modules only, nothing that draws, the panel or files. The drawing operations of testApp (views/testApp*.cpp) belong to app. A directory the
#     top-level CMakeLists.txt builds must have its row;
#   - the libraries that must link no GL, those named in TRIVOLUTE_GL_FREE_LIBRARIES in the
#     top-level CMakeLists.txt, link no GL or window system (directly or through the libraries
#     they link), and none of their files (their sources and the headers beside them) includes a
#     GL or X header, or a header that needs GL: one whose code is in a library that links GL, or
#     that includes such a header.
# The CMake facts are read from the CMakeLists.txt files themselves (add_library,
# target_link_libraries, set, add_subdirectory), so the check needs no build.
# Prints each fault as "file: ..." and exits 1 if there is any; run by ctest (include_check).
#
#   scripts/check-includes.sh [source-root]
set -euo pipefail

root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$root"

# Each module and the modules its files may include.
arrows='
app       app design sheet views ring panel settings ephemeris kit files
sheet     sheet views kit files
design    design ring ephemeris kit
views     views kit
ring      ring kit
panel     panel design settings kit files
settings  settings kit files
ephemeris ephemeris kit
kit       kit
files     files
web       web app design ring ephemeris kit
'
# What brings GL or the window system: link items, and system headers.
gl_links='^(OpenGL::|X11::|GLUT::|PkgConfig::(GLUT|OSMESA|EGL)$|(GL|GLU|glut|X11|OSMesa|EGL)$)'
gl_headers='^(GL|GLES[0-9]*|EGL|X11)/|glut'

# The directories the program is built from: those the top-level CMakeLists.txt adds, but for
# the suite, the benchmarks and the fuzzer.
cmake_files="CMakeLists.txt"
dirs=$(sed -n 's/^[[:space:]]*add_subdirectory([[:space:]]*\([^ )]*\).*/\1/p' CMakeLists.txt |
  grep -Ev '^(tests|bench|fuzz)(/|$)' || true)
for d in $dirs; do
  [[ -d "$d" ]] && cmake_files+=" $(find "$d" -name CMakeLists.txt | sort | tr '\n' ' ')"
done

# CMake facts, one a line: "subdir DIR", "lib TARGET CMAKELISTS", "src TARGET PATH", "link TARGET ITEM",
# "glfree TARGET". Paths from the root.
cmake_facts=$(awk '
function finish(    i, t, a, path) {
    if (name == "add_library") {
        t = args[1]; print "lib", t, (dir == "" ? "" : dir "/") "CMakeLists.txt"
        for (i = 2; i <= nargs; i++) {
            a = args[i]
            if (a ~ /^(STATIC|SHARED|OBJECT|MODULE|INTERFACE|IMPORTED|ALIAS|GLOBAL|EXCLUDE_FROM_ALL)$/) continue
            path = a
            sub(/^\$\{CMAKE_SOURCE_DIR\}\//, "", path)
            if (sub(/^\$\{CMAKE_CURRENT_SOURCE_DIR\}\//, "", path) || path == a) {
                if (dir != "") path = dir "/" path
            }
            if (path ~ /\$/) continue  # a variable or generator expression: not a file
            print "src", t, path
        }
    } else if (name == "target_link_libraries") {
        for (i = 2; i <= nargs; i++)
            if (args[i] !~ /^(PUBLIC|PRIVATE|INTERFACE)$/) print "link", args[1], args[i]
    } else if (name == "set" && args[1] == "TRIVOLUTE_GL_FREE_LIBRARIES") {
        for (i = 2; i <= nargs; i++) print "glfree", args[i]
    } else if (name == "add_subdirectory" && dir == "") {
        print "subdir", args[1]
    }
}
function word(w) {
    if (depth == 0) {
        if (w == "(") { depth = 1; name = tolower(last); nargs = 0 } else last = w
        return
    }
    if (w == "(") { depth++; return }
    if (w == ")") { if (--depth == 0) finish(); return }
    if (depth == 1) args[++nargs] = w
}
FNR == 1 { dir = FILENAME; sub(/\/?CMakeLists\.txt$/, "", dir); depth = 0; last = "" }
{
    line = $0
    sub(/#.*/, "", line)
    gsub(/"/, "", line)
    gsub(/\(/, " ( ", line)
    gsub(/\)/, " ) ", line)
    n = split(line, w)
    for (i = 1; i <= n; i++) word(w[i])
}
' $cmake_files)

# The web page's binding (web/, built by its own emscripten project) is checked with them.
files=$(for d in $dirs web; do
  [[ -d "$d" ]] && find "$d" -name node_modules -prune -o -type f \( -name '*.h' -o -name '*.cpp' \) -print
done | sort)

# Include facts: "file FILE" for every file, "inc FILE TO" per quoted include (paths from the
# root, as the code writes them), "sys FILE HEADER" per system include of GL or X.
include_facts=$(for f in $files; do
  echo "file $f"
  sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$f" | while read -r to; do
    echo "inc $f $to"
  done
  sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<\([^>]*\)>.*/\1/p' "$f" | grep -E "$gl_headers" |
    while read -r h; do echo "sys $f $h"; done || true
done)

awk -v gl_links="$gl_links" '
function module(path,    m) {
    if (path ~ /^panel\/settings\//) return "settings"
    if (path ~ /^views\/testApp[^\/]*\.cpp$/) return "app"
    m = path
    sub(/\/.*/, "", m)
    return m
}
function stem(path) { sub(/\.[^.\/]*$/, "", path); return path }
# The include graph keeps its nodes in the order met (the files sorted), so that the search, and
# the cycle it reports first, do not depend on how awk orders an array.
function addNode(v) { if (!(v in node)) { node[v] = ++nodes; nodeAt[nodes] = v } }
# The graphs searched for cycles: "file" (an edge per include) and "unit" (X.h and X.cpp beside
# it are one unit, and the includes of both are its edges), their vertices in the order met.
# addEdge with an empty `to` only adds the vertex.
function addEdge(kind, from, to) {
    if (!((kind, from) in vertex)) { vertex[kind, from] = 1; vertexAt[kind, ++vertices[kind]] = from }
    if (to == "" || to == from || (kind, from, to) in seenEdge) return
    if (!((kind, to) in vertex)) { vertex[kind, to] = 1; vertexAt[kind, ++vertices[kind]] = to }
    seenEdge[kind, from, to] = 1
    edges[kind, from]++; edge[kind, from, edges[kind, from]] = to
}
# Prints each cycle of the graph as "first: what: first -> ... -> first" and returns how many it
# found. Depth-first search without recursion: colour 1 on the path, 2 done.
function cycles(kind, what,    j, start, depth, stack, nextEdge, colour, v, w, i, cycle, found) {
    found = 0
    for (j = 1; j <= vertices[kind]; j++) {
        start = vertexAt[kind, j]
        if (colour[start]) continue
        depth = 1; stack[1] = start; nextEdge[1] = 1; colour[start] = 1
        while (depth > 0) {
            v = stack[depth]
            if (nextEdge[depth] > edges[kind, v]) { colour[v] = 2; depth--; continue }
            w = edge[kind, v, nextEdge[depth]]; nextEdge[depth]++
            if (colour[w] == 1) {
                cycle = w
                for (i = depth; i >= 1 && stack[i] != w; i--) cycle = stack[i] " -> " cycle
                printf "%s: %s: %s -> %s\n", w, what, w, cycle
                found++
            } else if (!colour[w]) {
                depth++; stack[depth] = w; nextEdge[depth] = 1; colour[w] = 1
            }
        }
    }
    return found
}
$1 == "arrow" { allowed[$2] = " "; for (i = 2; i <= NF; i++) allowed[$2] = allowed[$2] $i " "; next }
$1 == "subdir" { subdirs[$2] = 1; next }
$1 == "lib" { lib[$2] = $3; next }
$1 == "src" { srcLib[$3] = $2; nsrc[$2]++; src[$2, nsrc[$2]] = $3; next }
$1 == "link" { nlink[$2]++; linkTo[$2, nlink[$2]] = $3; next }
$1 == "glfree" { glfree[$2] = 1; next }
$1 == "file" { isFile[$2] = 1; addNode($2); next }
$1 == "sys" { nsys[$2]++; sys[$2, nsys[$2]] = $3; next }
$1 == "inc" {
    from = $2; to = $3
    n[from]++; out[from, n[from]] = to
    addNode(from); addNode(to)
    next
}
END {
    faults = 0

    # Every built directory has a row of arrows.
    for (d in subdirs) {
        if (d ~ /^(tests|bench|fuzz)(\/|$)/) continue
        if (!(module(d "/x") in allowed)) {
            printf "%s: a module without a row in the arrows of scripts/check-includes.sh\n", d
            faults++
        }
    }

    # The modules arrows.
    for (from in n) {
        mf = module(from)
        for (k = 1; k <= n[from]; k++) {
            to = out[from, k]; mt = module(to)
            if (!(mt in allowed)) continue
            if (index(allowed[mf], " " mt " ") == 0) {
                printf "%s: includes %s: %s may not use %s\n", from, to, mf, mt
                faults++
            }
        }
    }

    # Which libraries link GL, and through what.
    for (changed = 1; changed;) {
        changed = 0
        for (t in nlink) {
            if (t in linksGl) continue
            for (k = 1; k <= nlink[t]; k++) {
                item = linkTo[t, k]
                if (item ~ gl_links) { linksGl[t] = item; changed = 1; break }
                if (item in linksGl) { linksGl[t] = item " -> " linksGl[item]; changed = 1; break }
            }
        }
    }
    # Which files need GL, and why: a GL or X header, code in a library that links GL, or an
    # include of a file that needs GL.
    for (f in isFile) {
        for (k = 1; k <= nsys[f]; k++) { needsGl[f] = "it includes <" sys[f, k] ">"; break }
        if (f in needsGl) continue
        code = stem(f) ".cpp"
        if ((code in srcLib) && (srcLib[code] in linksGl))
            needsGl[f] = "its code is in " srcLib[code] ", which links " linksGl[srcLib[code]]
    }
    for (changed = 1; changed;) {
        changed = 0
        for (from in n) {
            if (from in needsGl) continue
            for (k = 1; k <= n[from]; k++) {
                if (out[from, k] in needsGl) { needsGl[from] = "it includes " out[from, k]; changed = 1; break }
            }
        }
    }

    # The libraries that must link no GL.
    for (t in glfree) {
        if (!(t in lib)) {
            printf "CMakeLists.txt: TRIVOLUTE_GL_FREE_LIBRARIES names %s, which is no library\n", t
            faults++
            continue
        }
        if (t in linksGl) {
            printf "%s: %s must link no GL, but links %s\n", lib[t], t, linksGl[t]
            faults++
        }
        for (k = 1; k <= nsrc[t]; k++) {
            s = src[t, k]
            fileOf[s] = t
            header = stem(s) ".h"
            if (header in isFile) fileOf[header] = t
        }
    }
    for (f in fileOf) {
        t = fileOf[f]
        for (k = 1; k <= nsys[f]; k++) {
            printf "%s: includes <%s>: %s must link no GL\n", f, sys[f, k], t
            faults++
        }
        for (k = 1; k <= n[f]; k++) {
            to = out[f, k]
            if (!(to in needsGl) || fileOf[to] == t) continue
            printf "%s: includes %s, which needs GL (%s): %s must link no GL\n", f, to, needsGl[to], t
            faults++
        }
    }

    # No include cycle between files, and no circle between units.
    for (j = 1; j <= nodes; j++) {
        from = nodeAt[j]
        addEdge("file", from, "")
        for (k = 1; k <= n[from]; k++) {
            addEdge("file", from, out[from, k])
            addEdge("unit", stem(from), stem(out[from, k]))
        }
    }
    faults += cycles("file", "include cycle")
    faults += cycles("unit", "include circle between units")

    if (faults) { printf "%d include fault(s)\n", faults; exit 1 }
    printf "includes: no cycle between files or units, every module arrow points the allowed way, %d libraries link no GL and include nothing that needs it (%d files)\n", length(glfree), length(isFile)
}
' <(echo "$arrows" | awk 'NF { print "arrow", $0 }') <(echo "$cmake_facts") <(echo "$include_facts")
