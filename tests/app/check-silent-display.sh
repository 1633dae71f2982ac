#!/usr/bin/env bash
# The real program on a display that accepts the connection and never answers (X11 and Wayland):
# it must give up after a few seconds with the one French line and status of an unreachable
# display, not wait without end. Usage: check-silent-display.sh TINTARO
set -euo pipefail
exe=$1
LIMIT=${TINTARO_TEST_LIMIT:-60}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tintaro-silent.XXXXXX")
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "${0##*/}: $*" >&2; exit 1; }

mkdir -m 700 "$work/run"
# plant MODE ARGS...: starts a planted socket, waits until it listens, sets $planted to its line.
plant() {
  local said="$work/planted.${#pids[@]}"
  : >"$said"
  /usr/bin/python3 "$here/planted-socket.py" "$@" >"$said" &
  pids+=($!)
  local end=$((SECONDS + LIMIT))
  until planted=$(head -n1 "$said"); [ -n "$planted" ]; do
    [ "$SECONDS" -lt "$end" ] || fail "the planted socket did not start"
    sleep 0.02
  done
}

# run EXPECTED-LINE ENV...: the program must end by itself (its check gives up after 3 s; it
# is killed after $LIMIT s), with status 3 (no pick possible) and exactly EXPECTED-LINE on
# stderr.
run() {
  local expected=$1
  shift
  local status=0
  env -i PATH="$PATH" HOME="$work" XDG_CONFIG_HOME="$work" XDG_RUNTIME_DIR="$work/run" "$@" \
    timeout -s KILL "$LIMIT" "$exe" >"$work/out" 2>"$work/err" || status=$?
  [ "$status" -ne 137 ] || fail "still waiting on the silent display after $LIMIT s ($*)"
  [ "$status" -eq 3 ] || fail "status $status, not 3 ($*): $(cat "$work/err")"
  [ "$(cat "$work/err")" = "$expected" ] ||
    fail "said «$(cat "$work/err")», not «$expected» ($*)"
}

plant x11
for platform in "" xcb; do
  run "Tintaro : impossible de joindre l'affichage X11 « :$planted »." \
    DISPLAY=":$planted" QT_QPA_PLATFORM="$platform"
done

plant silent "$work/run/wayland-silent"
run "Tintaro : impossible de joindre l'affichage Wayland « wayland-silent »." \
  WAYLAND_DISPLAY=wayland-silent
echo "silent displays are given up with one line"
