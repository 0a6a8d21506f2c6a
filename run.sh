#!/bin/sh
# Builds Mindmirror (first run: installs what the build needs) and starts it
# in a desktop window. Options are passed on, e.g. ./run.sh --screen 240x320 --scale 2
set -eu
cd "$(dirname "$0")"
. tools/packages.sh
tools/setup.sh $BUILD_PACKAGES
[ -f build/release/CMakeCache.txt ] || cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DMINDMIRROR_TESTS=OFF -DMINDMIRROR_BENCH=OFF
cmake --build build/release --parallel "$(nproc)" --target mindmirror
exec build/release/mindmirror "$@"
