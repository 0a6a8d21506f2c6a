#!/bin/sh
# The peak resident memory of scripted runs of growing length at 800 x 480,
# without `text` lines: the program must keep no more for a long run than
# for a short one. Each run taps through Help (scrolled), Profiles (two
# profiles chosen, the first again) and back home, over and over.
#   tools/script-memory.sh [PROGRAM] [TAPS...]
# PROGRAM defaults to build/bench/mindmirror (an optimised build); TAPS to
# 100 1000 10000 60000 100000. Prints taps and peak MB; asserts nothing.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build/bench/mindmirror}
[ $# -gt 0 ] && shift
[ $# -gt 0 ] || set -- 100 1000 10000 60000 100000
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Device pixels at 800 x 480: HELP, Scroll down twice, Close, PROFILE,
# profile 2, profile 1, Home.
cycle="tap 300 445
tap 450 380
tap 450 380
tap 445 20
tap 300 240
tap 300 300
tap 300 230
tap 200 450"
for taps in "$@"; do
  mkdir -p "$work/$taps"
  awk -v taps="$taps" -v cycle="$cycle" 'BEGIN { n = split(cycle, line, "\n"); for (i = 0; i < taps; ++i) print line[i % n + 1]; print "state" }' \
    > "$work/$taps/script"
  peak=$(XDG_CONFIG_HOME="$work/$taps" XDG_RUNTIME_DIR="$work/$taps" /usr/bin/time -f %M \
    "$program" --headless --screen 800x480 --script "$work/$taps/script" 2>&1 >"$work/$taps/out" | tail -n 1)
  grep -q '"screen":0' "$work/$taps/out" || { echo "script-memory: the run of $taps taps did not end on the home screen" >&2; exit 1; }
  awk -v taps="$taps" -v kb="$peak" 'BEGIN { printf "%7d taps: peak %.1f MB\n", taps, kb / 1024 }'
done
