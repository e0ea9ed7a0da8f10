#!/usr/bin/env bash
# The benchmarks: builds the release programs, installs hyperfine, strace and
# DOSBox when missing, and prints one table of figure, goal and measured.
set -euo pipefail
cd "$(dirname "$0")/.."
missing=()
for package in hyperfine strace dosbox faketime; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
done
if ((${#missing[@]})); then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)" >/dev/null
exec python3 bench/bench.py build
