#!/bin/sh
# Builds the Debian package, checks it with lintian and the desktop and
# AppStream validators, unpacks it and runs the unpacked program headless:
# start, open Help, close, with a private config folder.
set -eu
cd "$(dirname "$0")/.."
. tools/packages.sh
tools/setup.sh $BUILD_PACKAGES $PACKAGE_PACKAGES
[ -f build/package/CMakeCache.txt ] || cmake -S . -B build/package -DCMAKE_BUILD_TYPE=Release \
  -DMINDMIRROR_TESTS=OFF -DMINDMIRROR_BENCH=OFF
cmake --build build/package --parallel "$(nproc)"
(cd build/package && cpack -G DEB > /dev/null)
deb=$(ls build/package/mindmirror_*_*.deb | head -n 1)
echo "Checking $deb"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! lintian --fail-on error "$deb" > "$work/lintian.txt" 2>&1; then
  cat "$work/lintian.txt" >&2
  echo "lintian reports errors" >&2
  exit 1
fi
grep -v "running with root privileges" "$work/lintian.txt" || true
dpkg-deb -x "$deb" "$work/root"
for file in usr/bin/mindmirror usr/share/applications/com.example.Mindmirror.desktop \
    usr/share/metainfo/com.example.Mindmirror.metainfo.xml usr/share/man/man6/mindmirror.6.gz \
    usr/share/doc/mindmirror/copyright usr/share/doc/mindmirror/changelog.gz \
    usr/share/icons/hicolor/scalable/apps/mindmirror.svg; do
  [ -e "$work/root/$file" ] || { echo "missing from the package: $file" >&2; exit 1; }
done
for size in 16 32 48 64 128 256; do
  [ -e "$work/root/usr/share/icons/hicolor/${size}x${size}/apps/mindmirror.png" ] ||
    { echo "missing icon ${size}x${size}" >&2; exit 1; }
done
desktop-file-validate "$work/root/usr/share/applications/com.example.Mindmirror.desktop"
appstreamcli validate --no-net --pedantic "$work/root/usr/share/metainfo/com.example.Mindmirror.metainfo.xml" > /dev/null

mkdir -p "$work/config" "$work/run"
chmod 700 "$work/run"
out=$(printf 'state\ntap 60 278\nstate\nclose\n' |
  XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run" \
  "$work/root/usr/bin/mindmirror" --headless --screen 240x320 --script -)
echo "$out" | grep -q '"screen":0,"page":5' || { echo "the unpacked program did not open Help: $out" >&2; exit 1; }
[ -s "$work/config/mindmirror/registry.reg" ] || { echo "the unpacked program saved nothing" >&2; exit 1; }
echo "The package installs, validates and runs."
