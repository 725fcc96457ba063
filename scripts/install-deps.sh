#!/usr/bin/env bash
# Installs whichever of the Debian packages the build, the tests and the tools use is missing.
# Does nothing when all are there; runs `apt-get update` once before an install.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  freeglut3-dev libx11-dev libgl1-mesa-dev libglu1-mesa-dev mesa-common-dev libgl1-mesa-dri
  libtinyxml-dev lib3mf-dev admesh prusa-slicer
  libnova-dev libcctz-dev libhowardhinnant-date-dev tzdata swetest swe-basic-data
  libfreetype-dev fonts-dejavu-core libcgal-dev libpolyclipping-dev
  googletest libgtest-dev libbenchmark-dev
  xvfb xauth x11-utils xdotool imagemagick
  libosmesa6-dev libpng-dev libcairo2-dev libpango1.0-dev fonts-dejavu-core poppler-utils
  clang libclang-rt-14-dev
  locales
  emscripten chromium
)
# The web page's tests need node and npm; a node from elsewhere (which brings its own npm) is kept.
command -v node >/dev/null 2>&1 || packages+=(nodejs)
command -v npm >/dev/null 2>&1 || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
else
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
