#!/usr/bin/env bash
# Installs what building needs (only when missing), builds both programs and
# the DOS package in Release mode without the tests, and runs tavrin once.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-missing.sh cmake make g++ clang llvm python3 binutils zip git

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DTAVRIN_REQUIRE_DOS=ON
cmake --build build -j "$(nproc)"
echo "Built build/tavrin, build/dos/TAVRIN.EXE and build/dos/TAVRIN.ZIP. Running tavrin:"
./build/tavrin
