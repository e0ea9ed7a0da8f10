#!/usr/bin/env bash
# The benchmarks: builds the release programs, installs hyperfine, strace,
# DOSBox and DOSBox-X when missing, and prints one table of figure, goal and
# measured. An MS-DOS 4 floppy, for the memory figure beside its own CHKDSK,
# is taken from TAVRIN_MSDOS_IMAGE; without one that figure is not measured.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-missing.sh hyperfine strace dosbox faketime qemu-system-x86 dosfstools mtools \
  clang binutils
# Node.js may come from elsewhere than Debian, with its own npm.
command -v node >/dev/null || scripts/install-missing.sh nodejs
command -v npm >/dev/null || scripts/install-missing.sh npm
# FREEMEM.EXE and CHKSTUB.EXE are test helpers: the tests are configured,
# and only what the benchmarks run is built.
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON >/dev/null
cmake --build build-bench -j "$(nproc)" \
  --target tavrin tavrin_dos dos_free_memory dos_chkdsk_stub >/dev/null
# DOSBox-X, the npm package the tests pin, as their fixture installs it.
cmake -DNPM="$(command -v npm)" -DSOURCE="$PWD/tests/dosbox_x" \
  -DTARGET="$PWD/build-bench/tests/dosbox_x" -P tests/dosbox_x/Install.cmake
PYTHONPATH="$PWD/tests" exec python3 bench/bench.py build-bench
