#!/usr/bin/env bash
# The benchmarks: builds the release programs, installs hyperfine, strace and
# DOSBox when missing, and prints one table of figure, goal and measured.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-missing.sh hyperfine strace dosbox faketime
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)" >/dev/null
exec python3 bench/bench.py build
