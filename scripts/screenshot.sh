#!/usr/bin/env bash
# Regenerates doc/tavrin-dos.png from a real run of TAVRIN.EXE under DOSBox.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-missing.sh dosbox faketime console-setup-linux
cmake -S . -B build >/dev/null
cmake --build build -j "$(nproc)" >/dev/null
python3 scripts/screenshot.py
