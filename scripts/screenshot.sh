#!/usr/bin/env bash
# Regenerates doc/tavrin-dos.png from a real run of TAVRIN.EXE under DOSBox.
set -euo pipefail
cd "$(dirname "$0")/.."
missing=()
for package in dosbox faketime console-setup-linux; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
done
if ((${#missing[@]})); then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi
cmake -S . -B build >/dev/null
cmake --build build -j "$(nproc)" >/dev/null
python3 scripts/screenshot.py
