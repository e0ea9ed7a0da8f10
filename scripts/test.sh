#!/usr/bin/env bash
# Installs what the tests need (only when missing), builds both programs with
# the host ones under AddressSanitizer and UndefinedBehaviorSanitizer, and runs
# every test. The tests on real DOS kernels boot copies of their boot floppies,
# named by TAVRIN_FREEDOS_IMAGE, TAVRIN_EDRDOS_IMAGE and TAVRIN_MSDOS2_IMAGE
# (the three beside the repository in ../shared) and TAVRIN_MSDOS_IMAGE (an
# MS-DOS 4 floppy of the tester's own); without one, its tests are left out,
# and the last lines say so. With TAVRIN_REQUIRE_REAL_DOS=1 (as in CI) a
# missing floppy of the three fails the run instead.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-missing.sh cmake make g++ clang llvm binutils git libgtest-dev python3 faketime \
  dosbox dosfstools mtools mandoc zip qemu-system-x86 python3-coverage
# TAVRIN.EXE is built once more by another clang that Debian 12 ships, with
# LLVM's tools of its version, and run through the shared cases under DOSBox.
second_clang=19
scripts/install-missing.sh "clang-$second_clang" "llvm-$second_clang"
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
  -DTAVRIN_SECOND_DOS_CLANG="/usr/bin/clang++-$second_clang" \
  -DTAVRIN_FREEDOS_IMAGE="$(floppy "${TAVRIN_FREEDOS_IMAGE:-}")" \
  -DTAVRIN_EDRDOS_IMAGE="$(floppy "${TAVRIN_EDRDOS_IMAGE:-}")" \
  -DTAVRIN_MSDOS2_IMAGE="$(floppy "${TAVRIN_MSDOS2_IMAGE:-}")" \
  -DTAVRIN_MSDOS_IMAGE="$(floppy "${TAVRIN_MSDOS_IMAGE:-}")"
cmake --build build-test -j "$(nproc)"
# Which tests were left out is said whatever the outcome.
status=0
ctest --test-dir build-test -j "$(nproc)" --output-on-failure || status=$?
if [ -s build-test/real_dos_left_out.txt ]; then
  echo
  cat build-test/real_dos_left_out.txt
  echo "Give a floppy's path in its variable, for example"
  echo "TAVRIN_FREEDOS_IMAGE=../shared/freedos/FREEDOS.IMG TAVRIN_EDRDOS_IMAGE=../shared/edrdos/EDRDOS.IMG TAVRIN_MSDOS2_IMAGE=../shared/msdos2/MSDOS2.IMG scripts/test.sh"
  echo "(TAVRIN_MSDOS_IMAGE: an MS-DOS 4 boot floppy of your own; none is provided.)"
  echo "The README's section \"The real DOS floppies\" says where they come from."
fi
exit "$status"
