#!/bin/sh
# Runs the desktop program in a virtual X server, driven by synthetic input
# (tests/window/window_test.py). Installs Xvfb, xdotool and python3-xlib
# when they are missing (as root; otherwise it says what to run as root and
# fails: a test that cannot run is not a pass).
#   tools/window-test.sh [PROGRAM]      (default build/test/mindmirror)
set -eu
root=$(dirname "$0")/..
program=${1:-$root/build/test/mindmirror}
. "$root/tools/packages.sh"
if ! "$root/tools/setup.sh" $WINDOW_TEST_PACKAGES; then
  echo "window test: not run, the packages above are needed" >&2
  exit 1
fi
# Debian's Python, which has python3-xlib, whatever python3 comes first on PATH.
exec /usr/bin/python3 "$root/tests/window/window_test.py" "$program"
