#!/bin/sh
# Builds the web site and runs the browser test (tests/web) in Debian's
# headless Chromium. Skipped, with a message, when Chromium, Emscripten or
# npm are missing and cannot be installed (not root); fails when root cannot
# install them, and, naming both versions, when Node.js is older than the
# test needs.
set -eu
cd "$(dirname "$0")/.."
. tools/packages.sh
# Node.js from other sources brings its own npm, which Debian's conflicts with.
needed="$BUILD_PACKAGES $WEB_PACKAGES $BROWSER_TEST_PACKAGES"
command -v npm >/dev/null 2>&1 || needed="$needed npm"
if ! tools/setup.sh $needed; then
  # As root the setup installs what is missing, so a failure there is a
  # failure of the test; otherwise the packages are simply not ours to add.
  [ "$(id -u)" -eq 0 ] && { echo "browser test: the packages could not be installed" >&2; exit 1; }
  echo "browser test skipped: the packages above are needed" >&2
  exit 0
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
