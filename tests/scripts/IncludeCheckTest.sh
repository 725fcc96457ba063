#!/usr/bin/env bash
# The include check (scripts/check-includes.sh) catches each kind of fault: every case plants one
# fault in a copy of the program's sources and CMake files and expects the check to refuse it
# with its message; the copy as it is must pass. The GL cases are planted in every library that
# TRIVOLUTE_GL_FREE_LIBRARIES names.
#
#   tests/scripts/IncludeCheckTest.sh [source-root]
set -uo pipefail

source_root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"
check="$source_root/scripts/check-includes.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A fresh copy of what the check reads: the top-level CMakeLists.txt and the directories of the
# program (those with a CMakeLists.txt, but for the suite, the benchmarks and the fuzzer).
fresh_copy() {
  rm -rf "$work/src"
  mkdir -p "$work/src"
  cp "$source_root/CMakeLists.txt" "$work/src/"
  for d in "$source_root"/*/; do
    d=$(basename "$d")
    case "$d" in tests | bench | fuzz | build*) continue ;; esac
    # The web page's node packages are no sources.
    [[ -f "$source_root/$d/CMakeLists.txt" ]] &&
      tar -C "$source_root" --exclude=node_modules -cf - "$d" | tar -C "$work/src" -xf -
  done
}

# The directory of the CMakeLists.txt that defines library $1, in the copy.
library_dir() {
  local file
  file=$(grep -l "add_library($1 STATIC" $(find "$work/src" -name CMakeLists.txt)) || return 1
  dirname "$file"
}

# expect NAME TEXT PLANT...: runs PLANT in the copy, then the check; it must fail and print TEXT.
expect() {
  local name="$1" text="$2"
  shift 2
  fresh_copy
  if ! (cd "$work/src" && "$@"); then
    echo "FAIL $name: the fault could not be planted"
    failures=$((failures + 1))
    return
  fi
  local output status
  output=$("$check" "$work/src" 2>&1)
  status=$?
  if [[ $status -ne 1 ]] || ! grep -qF -- "$text" <<<"$output"; then
    echo "FAIL $name: wanted status 1 and \"$text\", got status $status:"
    echo "$output" | sed 's/^/    /'
    failures=$((failures + 1))
  else
    echo "ok   $name: $(grep -F -- "$text" <<<"$output" | head -1)"
  fi
}

# A source Planted.cpp with line $2 added to library $1.
plant_source() {
  local dir
  dir=$(library_dir "$1") || return 1
  printf '%s\n' "$2" >"$dir/Planted.cpp"
  sed -i "s/add_library($1 STATIC/add_library($1 STATIC Planted.cpp/" "$dir/CMakeLists.txt"
}
plant_link() {
  local dir
  dir=$(library_dir "$1") || return 1
  echo "target_link_libraries($1 PUBLIC $2)" >>"$dir/CMakeLists.txt"
}
append() { echo "$2" >>"$1"; }

fresh_copy
if output=$("$check" "$work/src" 2>&1); then
  echo "ok   the sources as they are: $output"
else
  echo "FAIL the sources as they are do not pass:"
  echo "$output" | sed 's/^/    /'
  failures=$((failures + 1))
fi

expect "cycle" "kit/PlantedA.h: include cycle: kit/PlantedA.h -> kit/PlantedB.h -> kit/PlantedA.h" \
  sh -c 'echo "#include \"kit/PlantedB.h\"" >kit/PlantedA.h && echo "#include \"kit/PlantedA.h\"" >kit/PlantedB.h'
expect "a circle between units" \
  "kit/PlantedA: include circle between units: kit/PlantedA -> kit/PlantedB -> kit/PlantedA" \
  sh -c 'echo "#include \"kit/PlantedB.h\"" >kit/PlantedA.cpp && : >kit/PlantedA.h &&
         echo "#include \"kit/PlantedA.h\"" >kit/PlantedB.cpp && : >kit/PlantedB.h'
expect "ring -> panel" "ring may not use panel" \
  append ring/RingSweep.cpp '#include "panel/guiValue.h"'
expect "settings -> panel" "panel/settings/Planted.h: includes panel/guiValue.h: settings may not use panel" \
  append panel/settings/Planted.h '#include "panel/guiValue.h"'
expect "a module without arrows" "extra: a module without a row" \
  sh -c 'mkdir extra && : >extra/CMakeLists.txt && echo "add_subdirectory(extra)" >>CMakeLists.txt'
expect "a GL-free library that does not exist" "names trivolute_nothing, which is no library" \
  sed -i 's/^set(TRIVOLUTE_GL_FREE_LIBRARIES/& trivolute_nothing/' CMakeLists.txt

gl_free=$(sed -n '/^set(TRIVOLUTE_GL_FREE_LIBRARIES/,/)/p' "$source_root/CMakeLists.txt" |
  tr '()' '  ' | tr -s ' \n' '\n' | grep '^trivolute_')
[[ -n "$gl_free" ]] || { echo "FAIL no library in TRIVOLUTE_GL_FREE_LIBRARIES"; failures=$((failures + 1)); }
for lib in $gl_free; do
  expect "$lib: a GL header" "Planted.cpp: includes <GL/gl.h>: $lib must link no GL" \
    plant_source "$lib" '#include <GL/gl.h>'
  expect "$lib: a kit header whose code links GL" \
    "includes kit/ofGraphics.h, which needs GL (its code is in trivolute_kit, which links" \
    plant_source "$lib" '#include "kit/ofGraphics.h"'
  expect "$lib: linked to GL" "$lib must link no GL, but links trivolute_kit -> " \
    plant_link "$lib" trivolute_kit
done
expect "trivolute_ring_core: a header that needs GL through its includes" \
  "includes kit/ofMain.h, which needs GL (it includes kit/" \
  plant_source trivolute_ring_core '#include "kit/ofMain.h"'

if [[ $failures -ne 0 ]]; then
  echo "$failures case(s) failed"
  exit 1
fi
echo "every planted fault was caught"
