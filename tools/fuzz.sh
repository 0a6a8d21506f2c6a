#!/bin/sh
# Builds the registry fuzzer with clang (libFuzzer, AddressSanitizer, UBSan)
# and runs it on the kept corpus; new interesting inputs are added to it.
#   tools/fuzz.sh [SECONDS]      (default 60)
set -eu
cd "$(dirname "$0")/.."
. tools/packages.sh
tools/setup.sh $BUILD_PACKAGES $TEST_PACKAGES clang libclang-rt-14-dev
[ -f build/fuzz/CMakeCache.txt ] || CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMINDMIRROR_SANITIZE=ON -DMINDMIRROR_FUZZ=ON
cmake --build build/fuzz --parallel "$(nproc)" --target registry_fuzzer
exec build/fuzz/tests/registry_fuzzer -max_total_time="${1:-60}" -max_len=65536 tests/fuzz/corpus
