#!/usr/bin/env bash
# Installs what building and testing need, through apt-get, when it is
# missing (MuseScore 3 among them, the notation program that the MusicXML
# tests read their written scores with), then the npm packages of
# package-lock.json (the engraver that the studio and the pictures use, and
# the browser driver of the studio's tests).
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ clang libgtest-dev googletest libbenchmark-dev
  nlohmann-json3-dev libcli11-dev libpugixml-dev libzip-dev zlib1g-dev libcpp-httplib-dev valgrind
  g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 wine wine64
  chromium librsvg2-bin musescore3 clang-format)
# Node.js with npm: Debian's, unless a Node.js with its own npm is there.
command -v npm >/dev/null || packages+=(nodejs npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# npm ci again whenever the lockfile is newer than the installed packages.
if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  echo "installing the npm packages of package-lock.json"
  npm ci --ignore-scripts --no-audit --no-fund >/dev/null
fi
