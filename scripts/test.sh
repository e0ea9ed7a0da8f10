#!/usr/bin/env bash
# Installs what the tests need (only when missing), builds both programs with
# the host ones under AddressSanitizer and UndefinedBehaviorSanitizer, and runs
# every test.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-missing.sh cmake make g++ g++-multilib libgtest-dev python3 faketime dosbox \
  dosfstools mtools clang mandoc zip
# libFuzzer comes with the run-time library of the clang installed.
clang_major=$(clang --version | sed -n 's/.*clang version \([0-9]*\).*/\1/p' | head -n 1)
scripts/install-missing.sh "libclang-rt-${clang_major}-dev"

cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DTAVRIN_SANITIZE=ON \
  -DTAVRIN_REQUIRE_TESTS=ON -DTAVRIN_REQUIRE_DOS=ON -DTAVRIN_REQUIRE_FUZZ=ON
cmake --build build-test -j "$(nproc)"
ctest --test-dir build-test -j "$(nproc)" --output-on-failure
