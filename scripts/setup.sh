#!/usr/bin/env bash
# Installs what building and testing need, through apt-get, when it is missing.
set -euo pipefail

packages=(cmake ninja-build g++ clang libgtest-dev googletest libbenchmark-dev
  nlohmann-json3-dev libcli11-dev libpugixml-dev libzip-dev zlib1g-dev valgrind
  g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 wine wine64)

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
