#!/bin/sh
# Counts the system calls of the saves in scripted runs, under strace: a
# start, then twenty returns to the home screen from Profiles (each entry of
# the home screen may save) with nothing changed, and twenty with another
# profile chosen before each. Every save replaces the store through a
# temporary file, flushed with fsync.
#   tools/save-syscalls.sh [PROGRAM]      (default build/bench/mindmirror)
# Prints, for each run, the temporary files created, the writes, fsyncs
# and renames; asserts nothing.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build/bench/mindmirror}
command -v strace >/dev/null || { echo "save-syscalls: strace is needed" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Device pixels at 240 x 320: PROFILE, Back; profile 2 and profile 1.
unchanged=$(awk 'BEGIN { for (i = 0; i < 20; ++i) print "tap 60 170\ntap 20 300" }')
changed=$(awk 'BEGIN { for (i = 0; i < 20; ++i) printf "tap 60 170\ntap 60 %d\ntap 20 300\n", i % 2 ? 155 : 190 }')
# The first start writes the defaults; the runs measured start on a store.
: > "$work/empty.script"  # a device is no script
XDG_CONFIG_HOME="$work" XDG_RUNTIME_DIR="$work" "$program" --headless --screen 240x320 --script "$work/empty.script"
for name in unchanged changed; do
  eval "script=\$$name"
  printf '%s\nstate\n' "$script" > "$work/$name.script"
  XDG_CONFIG_HOME="$work" XDG_RUNTIME_DIR="$work" strace -f -qq -o "$work/$name.trace" \
    -e trace=openat,write,fsync,fdatasync,rename,renameat,renameat2 \
    "$program" --headless --screen 240x320 --script "$work/$name.script" > "$work/$name.out"
  temporaries=$(grep -c 'openat(.*registry\.reg\.tmp-.*O_CREAT' "$work/$name.trace" || true)
  fsyncs=$(grep -cE '^[0-9]+ +f(data)?sync\(' "$work/$name.trace" || true)
  renames=$(grep -cE '^[0-9]+ +rename' "$work/$name.trace" || true)
  # Writes to the descriptors the temporary files were opened on.
  writes=$(awk '/openat\(.*registry\.reg\.tmp-.*O_CREAT/ { split($0, r, "= "); fd[r[2] + 0] = 1 }
                /^[0-9]+ +write\(/ { split($2, a, "[(,]"); if (a[2] + 0 in fd) n++ }
                END { print n + 0 }' "$work/$name.trace")
  echo "$name: 20 home entries: $temporaries temporary files, $writes writes to them, $fsyncs fsyncs, $renames renames"
done
