#!/usr/bin/env bash
# Installs what the tests need (only when missing), builds both programs with
# the host ones under AddressSanitizer and UndefinedBehaviorSanitizer, and runs
# every test. The tests on real DOS kernels boot copies of their boot floppies,
# named by TAVRIN_FREEDOS_IMAGE, TAVRIN_MSDOS_IMAGE and TAVRIN_EDRDOS_IMAGE;
# without one, its tests are left out, and the last lines say so. With
# TAVRIN_REQUIRE_REAL_DOS=1 (as in CI) a missing floppy fails the run instead.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-missing.sh cmake make g++ g++-multilib libgtest-dev python3 faketime dosbox \
  dosfstools mtools clang mandoc zip qemu-system-x86
# Node.js may come from elsewhere than Debian, with its own npm.
command -v node >/dev/null || scripts/install-missing.sh nodejs
command -v npm >/dev/null || scripts/install-missing.sh npm
# libFuzzer comes with the run-time library of the clang installed.
clang_major=$(clang --version | sed -n 's/.*clang version \([0-9]*\).*/\1/p' | head -n 1)
scripts/install-missing.sh "libclang-rt-${clang_major}-dev"

floppy() { [ -n "$1" ] && [ -f "$1" ] && realpath "$1" || printf '%s' "$1"; }
require_real_dos=OFF
[ "${TAVRIN_REQUIRE_REAL_DOS:-}" = 1 ] && require_real_dos=ON

cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DTAVRIN_SANITIZE=ON \
  -DTAVRIN_REQUIRE_TESTS=ON -DTAVRIN_REQUIRE_DOS=ON -DTAVRIN_REQUIRE_FUZZ=ON \
  -DTAVRIN_REQUIRE_REAL_DOS="$require_real_dos" -DTAVRIN_CPUS="$(nproc)" \
  -DTAVRIN_FREEDOS_IMAGE="$(floppy "${TAVRIN_FREEDOS_IMAGE:-}")" \
  -DTAVRIN_EDRDOS_IMAGE="$(floppy "${TAVRIN_EDRDOS_IMAGE:-}")" \
  -DTAVRIN_MSDOS2_IMAGE="$(floppy "${TAVRIN_MSDOS2_IMAGE:-}")" \
  -DTAVRIN_MSDOS_IMAGE="$(floppy "${TAVRIN_MSDOS_IMAGE:-}")"
cmake --build build-test -j "$(nproc)"
ctest --test-dir build-test -j "$(nproc)" --output-on-failure
if [ -s build-test/real_dos_left_out.txt ]; then
  echo
  cat build-test/real_dos_left_out.txt
  echo "Give a floppy's path in its variable, for example"
  echo "TAVRIN_FREEDOS_IMAGE=../shared/freedos/FREEDOS.IMG TAVRIN_MSDOS_IMAGE=../shared/msdos4/MSDOS4.IMG scripts/test.sh"
  echo "The README's section \"The real DOS floppies\" says where they come from."
fi
