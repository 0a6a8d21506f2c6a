#!/bin/sh
# Builds the web site and runs the browser test (tests/web) in Debian's
# headless Chromium. Installs Chromium, Emscripten and npm when they are
# missing (as root; otherwise it says what to run as root and fails: a test
# that cannot run is not a pass); fails, naming both versions, when Node.js
# is older than the test needs.
set -eu
cd "$(dirname "$0")/.."
. tools/packages.sh
if ! tools/setup.sh $BUILD_PACKAGES $WEB_PACKAGES $BROWSER_TEST_PACKAGES; then
  echo "browser test: not run, the packages above are needed" >&2
  exit 1
fi
# The oldest Node.js the test and its pinned playwright-core accept: the
# highest "engines" floor in the lockfile.
node_needed=$(sed -n 's/^ *"node": ">=\([0-9][0-9]*\)".*/\1/p' tests/web/package-lock.json | sort -n | tail -n 1)
node_found=$(node --version)
if [ "$(echo "${node_found#v}" | cut -d. -f1)" -lt "$node_needed" ]; then
  echo "browser test: needs Node.js $node_needed or newer, found $node_found ($(command -v node))" >&2
  exit 1
fi
tools/web-build.sh
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
node tests/web/browser_test.mjs build/web/site build/web/browser-test
