#!/bin/sh
# Long monkey runs: random seeded events on every screen size, with the
# sanitizers of the test build. Builds the test build first if needed.
#   tools/monkey.sh [EVENTS_PER_SIZE] [SEED]      (default 1000000, 1)
set -eu
cd "$(dirname "$0")/.."
events=${1:-1000000}
seed=${2:-1}
[ -f build/test/CMakeCache.txt ] || cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMINDMIRROR_SANITIZE=ON
cmake --build build/test --parallel "$(nproc)" --target monkey
for screen in 240x320 320x240 480x640 640x480 240x240 480x480 320x320 240x400 400x240 480x800 800x480; do
  build/test/tests/monkey --seed "$seed" --events "$events" --screen "$screen"
done
