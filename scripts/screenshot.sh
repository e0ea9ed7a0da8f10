#!/usr/bin/env bash
# Regenerates doc/tavrin-dos.png from a real run of TAVRIN.EXE under DOSBox.
# The screen-dump helper is one of the tests', so the tests are configured.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-missing.sh cmake make g++ clang binutils libgtest-dev python3 dosbox faketime \
  console-setup-linux
cmake -S . -B build -DBUILD_TESTING=ON -DTAVRIN_REQUIRE_TESTS=ON >/dev/null
cmake --build build -j "$(nproc)" --target tavrin_dos dos_screen_dump >/dev/null
PYTHONPATH="$PWD/tests" python3 scripts/screenshot.py
