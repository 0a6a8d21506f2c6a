#!/bin/sh
# Builds Mindmirror with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test: the unit and end-to-end tests (ctest), the desktop program
# in a virtual X server (tools/window-test.sh), the Debian package's check
# (tools/package-check.sh) and the web site in headless Chromium
# (tools/browser-test.sh). First installs every Debian package these need
# (as root; otherwise it says what to run as root and stops), so that no test
# is ever left out. A failing step does not stop the ones after it; the last
# line says whether everything passed or what failed, and the exit code is
# non-zero when anything failed.
set -eu
cd "$(dirname "$0")"
. tools/packages.sh
if ! tools/setup.sh $ALL_TEST_PACKAGES; then
  echo "test.sh: FAILED: nothing was run, the Debian packages above are missing"
  exit 1
fi
jobs=$(nproc)

passed=""
failed=""
# Runs step NAME COMMAND... and notes how it ended.
step() {
  name=$1
  shift
  echo "== $name"
  if "$@"; then passed="$passed, $name"; else failed="$failed, $name"; fi
}
# Names a step that could not run, and why.
not_run() {
  echo "== $1: not run, $2"
  failed="$failed, $1 (not run)"
}
# "a, b, c" for a list kept as ", a, b, c".
listed() {
  echo "${1#, }"
}

configure_and_build() {
  { [ -f build/test/CMakeCache.txt ] ||
      cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMINDMIRROR_SANITIZE=ON; } &&
    cmake --build build/test --parallel "$jobs"
}
unit_tests() {
  (cd build/test && ctest --output-on-failure --parallel "$jobs")
}

step "the build" configure_and_build
case "$failed" in
  *"the build"*)
    not_run "the unit tests" "the build failed"
    not_run "the window test" "the build failed" ;;
  *)
    step "the unit tests" unit_tests
    step "the window test" tools/window-test.sh build/test/mindmirror ;;
esac
step "the package check" tools/package-check.sh
step "the browser test" tools/browser-test.sh

if [ -z "$failed" ]; then
  echo "test.sh: everything passed ($(listed "$passed"))"
else
  echo "test.sh: FAILED: $(listed "$failed")${passed:+; passed: $(listed "$passed")}"
  exit 1
fi
