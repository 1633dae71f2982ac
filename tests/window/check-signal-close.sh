#!/usr/bin/env bash
# The program on a real X server: a termination signal closes the window as its close button
# does, so the settings are written. Usage: check-signal-close.sh TINTARO (under with-xvfb).
set -euo pipefail
exe=$1
LIMIT=${TINTARO_TEST_LIMIT:-60}
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "check-signal-close: $*"; exit 1; }
source "$here/../x11/x11-lib.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/tintaro-signal.XXXXXX")
pid=""
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# A copy in a writable folder keeps its settings beside it.
cp "$exe" "$work/tintaro"
printf '[Colors]\nMain=123456\n' > "$work/tintaro.ini"
for sig in TERM INT HUP; do
  "$work/tintaro" &
  pid=$!
  wait_shown Tintaro
  kill -"$sig" "$pid"
  status=0
  wait "$pid" || status=$?
  pid=""
  [ "$status" -eq 0 ] || { echo "SIG$sig: exit status $status"; exit 1; }
  grep -q '^\[Window\]' "$work/tintaro.ini" || { echo "SIG$sig: settings not written"; exit 1; }
  grep -q '^Main=123456' "$work/tintaro.ini" || { echo "SIG$sig: colour lost"; exit 1; }
  printf '[Colors]\nMain=123456\n' > "$work/tintaro.ini"
done
echo "signals close the window and keep the settings"

# A storm of signals: the first closes the window, a later one ends the program by the signal
# (status 128 + its number) but never in the middle of a write, which would leave its temporary
# file beside the settings.
for round in 1 2 3 4 5; do
  "$work/tintaro" &
  pid=$!
  wait_shown Tintaro
  for _ in $(seq 200); do kill -INT "$pid" 2>/dev/null || break; done
  status=0
  wait "$pid" || status=$?
  pid=""
  case $status in 0 | 130) ;; *) echo "storm $round: exit status $status"; exit 1 ;; esac
  leftovers=$(find "$work" -maxdepth 1 -name '.tintaro.ini.tmp*')
  [ -z "$leftovers" ] || { echo "storm $round: left $leftovers"; exit 1; }
  grep -q '^Main=123456' "$work/tintaro.ini" || { echo "storm $round: colour lost"; exit 1; }
done
echo "signal storms leave no temporary file and keep the settings"
