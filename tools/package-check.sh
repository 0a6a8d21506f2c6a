#!/bin/sh
# Builds the Debian package with Debian's build flags (dpkg-buildflags, all
# hardening on), checks it with lintian and the desktop and AppStream
# validators, and runs its program headless (start, open Help, close, with a
# private config folder). As root it installs the package with apt-get,
# runs the installed program, removes the package and checks that nothing of
# it is left; otherwise, or when mindmirror is installed already, it runs the
# program unpacked from the package instead and says so.
set -eu
cd "$(dirname "$0")/.."
. tools/packages.sh
tools/setup.sh $BUILD_PACKAGES $PACKAGE_PACKAGES

# Debian's flags, as a package build gets them: CMake takes the
# preprocessor's with the compiler's.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S . -B build/package -DCMAKE_BUILD_TYPE=Release -DMINDMIRROR_TESTS=OFF -DMINDMIRROR_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" \
  -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" > /dev/null
cmake --build build/package --parallel "$(nproc)"
rm -f build/package/mindmirror_*.deb
(cd build/package && cpack -G DEB > /dev/null)
deb=$(realpath build/package/mindmirror_*_*.deb)
echo "Checking $deb"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "package check: $*" >&2
  exit 1
}

if ! lintian --display-info --fail-on error "$deb" > "$work/lintian.txt" 2>&1; then
  cat "$work/lintian.txt" >&2
  fail "lintian reports errors"
fi
grep -v "running with root privileges" "$work/lintian.txt" || true
for tag in hardening-no-bindnow hardening-no-fortify-functions hardening-no-relro hardening-no-pie; do
  ! grep -q "$tag" "$work/lintian.txt" || fail "not built with Debian's hardening: $tag"
done

# Runs the program at PREFIX/bin: its version, and a start that opens Help
# and saves on closing.
run_program() {
  program=$1/usr/bin/mindmirror
  "$program" --version | grep -q "^mindmirror " || fail "$program --version did not answer"
  mkdir -p "$work/config" "$work/run"
  chmod 700 "$work/run"
  out=$(printf 'state\ntap 60 278\nstate\nclose\n' |
    XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run" "$program" --headless --screen 240x320 --script -)
  echo "$out" | grep -q '"screen":0,"page":5' || fail "$program did not open Help: $out"
  [ -s "$work/config/mindmirror/registry.reg" ] || fail "$program saved nothing"
}

# Every file the package must hold, below PREFIX.
check_files() {
  for file in usr/bin/mindmirror usr/share/applications/com.example.Mindmirror.desktop \
      usr/share/metainfo/com.example.Mindmirror.metainfo.xml usr/share/man/man6/mindmirror.6.gz \
      usr/share/doc/mindmirror/copyright usr/share/doc/mindmirror/changelog.gz \
      usr/share/icons/hicolor/scalable/apps/mindmirror.svg; do
    [ -e "$1/$file" ] || fail "missing from the package: $file"
  done
  for size in 16 32 48 64 128 256; do
    [ -e "$1/usr/share/icons/hicolor/${size}x${size}/apps/mindmirror.png" ] || fail "missing icon ${size}x${size}"
  done
  desktop-file-validate "$1/usr/share/applications/com.example.Mindmirror.desktop"
  appstreamcli validate --no-net --pedantic "$1/usr/share/metainfo/com.example.Mindmirror.metainfo.xml" > /dev/null
  check_translated "$1/usr/share/applications/com.example.Mindmirror.desktop" \
    "$1/usr/share/metainfo/com.example.Mindmirror.metainfo.xml"
}

# The desktop entry and the metainfo carry the comment of every translation
# that translates it.
check_translated() {
  comment=$(sed -n 's/^Comment=//p' "$1")
  for po in po/*.po; do
    [ -e "$po" ] || continue
    code=$(basename "$po" .po)
    msggrep --no-wrap -K -F -e "$comment" "$po" | grep -q '^msgstr "[^"]' || continue
    grep -q "^Comment\[$code\]=" "$1" || fail "the desktop entry lacks Comment[$code] of $po"
    grep -q "<summary xml:lang=\"$code\">" "$2" || fail "the metainfo lacks the summary of $po"
  done
}

installed() {
  dpkg-query -W -f='${Status}' mindmirror 2>/dev/null | grep -q "install ok installed"
}

apt() {
  # Another check (or apt) may hold the package database for a while.
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 "$@"
}

if [ "$(id -u)" -eq 0 ] && ! installed; then
  # One check at a time installs and removes the package on this system.
  exec 9> "${TMPDIR:-/tmp}/mindmirror-package-check.lock"
  flock 9
  apt install -y --no-install-recommends "$deb" > "$work/apt.txt" 2>&1 || { cat "$work/apt.txt" >&2; fail "apt-get cannot install $deb"; }
  trap 'apt purge -y mindmirror > /dev/null 2>&1 || true; rm -rf "$work"' EXIT
  check_files ""
  run_program ""
  folders=$(dpkg-query -L mindmirror | grep -E '/mindmirror$' || true)
  apt purge -y mindmirror > "$work/apt.txt" 2>&1 || { cat "$work/apt.txt" >&2; fail "apt-get cannot remove mindmirror"; }
  trap 'rm -rf "$work"' EXIT
  for path in /usr/bin/mindmirror $folders; do
    [ ! -e "$path" ] || fail "left behind after removing the package: $path"
  done
  echo "The package installs, validates, runs from /usr/bin and is removed whole."
else
  if installed; then
    echo "mindmirror is installed on this system already: checking the package unpacked instead of installing it"
  else
    echo "Not root: checking the package unpacked instead of installing it"
  fi
  dpkg-deb -x "$deb" "$work/root"
  check_files "$work/root"
  run_program "$work/root"
  echo "The package validates, and its program runs unpacked."
fi
