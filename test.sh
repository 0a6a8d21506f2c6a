#!/bin/sh
# Builds Mindmirror with AddressSanitizer and UndefinedBehaviorSanitizer
# (first run: installs what the build needs) and runs every test.
set -eu
cd "$(dirname "$0")"
. tools/packages.sh
tools/setup.sh $BUILD_PACKAGES $TEST_PACKAGES
[ -f build/test/CMakeCache.txt ] || cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMINDMIRROR_SANITIZE=ON
cmake --build build/test --parallel "$(nproc)"
cd build/test
ctest --output-on-failure --parallel "$(nproc)"
