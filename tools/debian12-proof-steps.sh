#!/bin/sh
# The README's quick start in its order, in the clone CLONE, as whoever runs
# it: ./run.sh in a virtual X server until the program has painted its home
# screen (its saved state appears) and ends on SIGTERM; ./web.sh until the
# site is served on http://localhost:8080/; ./test.sh, which must end green
# with every step and the web server's ctest run. One line per command in
# RESULTS: "passed" or "FAILED" and what was seen. Used by
# tools/debian12-proof.sh inside its chroot.
#   tools/debian12-proof-steps.sh CLONE RESULTS
set -u
cd "$1"
results=$2
who=$(id -un)
logs=$(mktemp -d)
: > "$results"
result() {
  echo "$who: $*" >> "$results"
  echo "== $who: $*"
}
# Waits up to 30 minutes (a first build) for CONDITION while PID lives.
wait_for() {
  pid=$1
  shift
  i=0
  while [ "$i" -lt 1800 ] && kill -0 "$pid" 2>/dev/null; do
    sh -c "$*" > /dev/null 2>&1 && return 0
    sleep 1
    i=$((i + 1))
  done
  return 1
}

echo "== $who: ./run.sh under Xvfb"
state="${XDG_CONFIG_HOME:-$HOME/.config}/mindmirror/registry.reg"
rm -f "$state"
Xvfb :7 -screen 0 1280x1024x24 -nolisten tcp > "$logs/xvfb.txt" 2>&1 &
xvfb=$!
DISPLAY=:7 ./run.sh > "$logs/run.txt" 2>&1 &
run=$!
if wait_for "$run" "test -s '$state'"; then
  kill -TERM "$run"
  code=0
  wait "$run" || code=$?
  tail -n 5 "$logs/run.txt"
  if [ "$code" -eq 143 ]; then
    result "./run.sh passed: the window showed the home screen, which saved the state; SIGTERM ended it with 143"
  else
    result "./run.sh FAILED: ended with $code on SIGTERM, not 143"
  fi
else
  kill -TERM "$run" 2>/dev/null
  wait "$run"
  cat "$logs/run.txt"
  result "./run.sh FAILED: no home screen painted (no saved state)"
fi
kill "$xvfb"
wait "$xvfb" 2>/dev/null

echo "== $who: ./web.sh"
./web.sh 8080 > "$logs/web.txt" 2>&1 &
web=$!
# What a browser asks for first, by the name the script prints.
fetch="node -e \"fetch('http://localhost:8080/').then(r => r.text()).then(t => process.exit(t.includes('mindmirror.js') ? 0 : 1), () => process.exit(1))\""
if wait_for "$web" "grep -q '^Serving ' '$logs/web.txt'" && sh -c "$fetch" && sh -c "node -e \"fetch('http://localhost:8080/mindmirror.wasm').then(r => process.exit(r.ok && r.headers.get('content-type') === 'application/wasm' ? 0 : 1), () => process.exit(1))\""; then
  tail -n 3 "$logs/web.txt"
  result "./web.sh passed: http://localhost:8080/ served the page and mindmirror.wasm"
else
  cat "$logs/web.txt"
  result "./web.sh FAILED: http://localhost:8080/ did not serve the site"
fi
kill "$web" 2>/dev/null
wait "$web" 2>/dev/null

echo "== $who: ./test.sh"
{ code=0; ./test.sh || code=$?; echo "$code" > "$logs/test-code"; } 2>&1 | tee "$logs/test.txt"
code=$(cat "$logs/test-code")
last=$(tail -n 1 "$logs/test.txt")
missing=""
for line in "WebServe.LinksAndHeaders .* Passed" "^window test: passed$" "^browser test: passed$" \
    "^The package .*runs" "100% tests passed"; do
  grep -q "$line" "$logs/test.txt" || missing="$missing '$line'"
done
if [ "$code" -eq 0 ] && [ -z "$missing" ]; then
  result "./test.sh passed: $last; $(grep -o '100% tests passed.*' "$logs/test.txt")"
else
  result "./test.sh FAILED (exit $code): $last${missing:+; not seen:$missing}"
fi
rm -rf "$logs"
! grep -q FAILED "$results"
