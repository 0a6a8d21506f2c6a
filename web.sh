#!/bin/sh
# Builds the web site (first run: installs what the build needs) and serves
# it on this machine: http://localhost:8080/ (or the port given).
#   ./web.sh [PORT]
set -eu
cd "$(dirname "$0")"
tools/web-build.sh
exec node tools/web-serve.mjs build/web/site "${1:-8080}"
