#!/bin/sh
# Installs the Debian packages the build needs, when any is missing: with
# apt-get when run as root, otherwise by printing the command to run as root.
#   tools/setup.sh PACKAGE...
set -eu
missing=""
for package in "$@"; do
  case " $missing " in *" $package "*) continue ;; esac
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $package"
  fi
done
[ -z "$missing" ] && exit 0
install="apt-get install -y --no-install-recommends$missing"
if [ "$(id -u)" -eq 0 ]; then
  echo "Installing:$missing"
  apt-get update
  DEBIAN_FRONTEND=noninteractive $install
else
  echo "These Debian packages are missing:$missing" >&2
  echo "Install them as root, then run this command again:" >&2
  echo "  su -c 'apt-get update && $install'" >&2
  if command -v sudo >/dev/null 2>&1; then
    echo "or, where sudo lets you:" >&2
    echo "  sudo sh -c 'apt-get update && $install'" >&2
  fi
  exit 1
fi
