#!/bin/sh
# Builds Mindmirror with AddressSanitizer and UndefinedBehaviorSanitizer
# (first run: installs what the build needs) and runs every test, then
# runs the desktop program in a virtual X server (tools/window-test.sh), then
# builds the Debian package and checks it (tools/package-check.sh), then
# builds the web site and tests it in headless Chromium (tools/browser-test.sh).
set -eu
cd "$(dirname "$0")"
. tools/packages.sh
tools/setup.sh $BUILD_PACKAGES $TEST_PACKAGES $PACKAGE_PACKAGES
[ -f build/test/CMakeCache.txt ] || cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMINDMIRROR_SANITIZE=ON
cmake --build build/test --parallel "$(nproc)"
(cd build/test && ctest --output-on-failure --parallel "$(nproc)")
tools/window-test.sh build/test/mindmirror
tools/package-check.sh
tools/browser-test.sh
