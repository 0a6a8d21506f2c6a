#!/bin/sh
# Builds the web site and runs the browser test (tests/web) in Debian's
# headless Chromium. Skipped, with a message, when Chromium, Emscripten or
# npm are missing and cannot be installed (not root).
set -eu
cd "$(dirname "$0")/.."
. tools/packages.sh
# Node.js from other sources brings its own npm, which Debian's conflicts with.
needed="$BUILD_PACKAGES $WEB_PACKAGES $BROWSER_TEST_PACKAGES"
command -v npm >/dev/null 2>&1 || needed="$needed npm"
if ! tools/setup.sh $needed; then
  echo "browser test skipped: the packages above are needed" >&2
  exit 0
fi
tools/web-build.sh
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
node tests/web/browser_test.mjs build/web/site build/web/browser-test
