#!/usr/bin/env bash
# The benchmarks: builds the release programs, installs hyperfine, strace and
# DOSBox when missing, and prints one table of figure, goal and measured.
# An MS-DOS 4 floppy, for the memory figure beside its own CHKDSK, is taken
# from TAVRIN_MSDOS_IMAGE; without one that figure is not measured.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-missing.sh hyperfine strace dosbox faketime qemu-system-x86 dosfstools mtools
# FREEMEM.EXE and CHKSTUB.EXE are test helpers: the tests are configured,
# and only what the benchmarks run is built.
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON >/dev/null
cmake --build build-bench -j "$(nproc)" --target tavrin tavrin_dos dos_free_memory dos_chkdsk_stub >/dev/null
PYTHONPATH="$PWD/tests" exec python3 bench/bench.py build-bench
