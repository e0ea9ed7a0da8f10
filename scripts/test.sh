#!/usr/bin/env bash
# Installs what the tests need (only when missing), builds both programs with
# the host ones under AddressSanitizer and UndefinedBehaviorSanitizer, and runs
# every test. The tests on FreeDOS boot a copy of the FreeDOS floppy named by
# TAVRIN_FREEDOS_IMAGE, by default ../shared/freedos/FREEDOS.IMG beside the
# project.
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

freedos_image=${TAVRIN_FREEDOS_IMAGE:-../shared/freedos/FREEDOS.IMG}
[ -f "$freedos_image" ] && freedos_image=$(realpath "$freedos_image")

cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DTAVRIN_SANITIZE=ON \
  -DTAVRIN_REQUIRE_TESTS=ON -DTAVRIN_REQUIRE_DOS=ON -DTAVRIN_REQUIRE_FUZZ=ON \
  -DTAVRIN_FREEDOS_IMAGE="$freedos_image"
cmake --build build-test -j "$(nproc)"
ctest --test-dir build-test -j "$(nproc)" --output-on-failure
