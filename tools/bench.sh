#!/bin/sh
# Builds the benchmarks in an optimised build and runs them, writing
# build/bench/bench.json.
#   tools/bench.sh [BENCHMARK OPTIONS]      e.g. --benchmark_filter=full/home
set -eu
cd "$(dirname "$0")/.."
. tools/packages.sh
tools/setup.sh $BUILD_PACKAGES $TEST_PACKAGES
[ -f build/bench/CMakeCache.txt ] || cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DMINDMIRROR_TESTS=OFF
cmake --build build/bench --parallel "$(nproc)" --target mindmirror_bench
exec build/bench/mindmirror_bench --benchmark_out=build/bench/bench.json --benchmark_out_format=json "$@"
