#!/bin/sh
# Builds the web site (build/web/site): first the native generators in
# build/host, then the program with Debian's Emscripten. Installs what the
# build needs when it is missing (see tools/setup.sh).
set -eu
cd "$(dirname "$0")/.."
. tools/packages.sh
tools/setup.sh $BUILD_PACKAGES $WEB_PACKAGES
# Debian's emcc runs its JavaScript tools with the system Node.js, which
# finds Debian's node modules only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
# Debian's Emscripten ships its system libraries built, in a cache it keeps
# frozen: that cache is used as it is. Only where it is incomplete and cannot
# be written (not root) does a user build the libraries into a cache of
# their own, which must then not be frozen.
debian_cache=/usr/share/emscripten/cache
if [ -z "${EM_CACHE:-}" ] && [ ! -e "$debian_cache/sysroot_install.stamp" ] && [ ! -w "$debian_cache" ]; then
  export EM_CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/emscripten"
  export EM_FROZEN_CACHE=""
fi
[ -f build/host/CMakeCache.txt ] ||
  cmake -S . -B build/host -DCMAKE_BUILD_TYPE=Release -DMINDMIRROR_TESTS=OFF -DMINDMIRROR_BENCH=OFF
cmake --build build/host --parallel "$(nproc)" --target fontgen bitmapgen picturewords embedtext
[ -f build/web/CMakeCache.txt ] ||
  emcmake cmake -S . -B build/web -DCMAKE_BUILD_TYPE=MinSizeRel -DMINDMIRROR_HOST_TOOLS="$PWD/build/host"
cmake --build build/web --parallel "$(nproc)"
