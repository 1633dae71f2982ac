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

# run EXPECTED-LINE ENV...: the program must end by itself (its check gives up after 15 s; it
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

# An X server started by its first client, as a compositor's Xwayland is, and slow to come up
# on a busy machine: its first greeting comes 6 s late. The program waits for it and shows its
# window there, then closes on SIGTERM as usual.
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 77; }
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1280x800x24 -noreset -nolisten tcp 3>"$work/displayfd" \
  >"$work/xvfb.log" 2>&1 &
pids+=($!)
real=""
read -r -t "$LIMIT" real <"$work/displayfd" || true
[ -n "$real" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
plant late-x11 6 "$real"
mkdir -p "$work/late"
cp "$exe" "$work/late/tintaro"
# (The stand-in passes bytes, not file descriptors: Qt's shared-memory images are left off.) The
# sanitizers' settings go through, the leak checker's suppressions with them.
env -i PATH="$PATH" HOME="$work" XDG_RUNTIME_DIR="$work/run" DISPLAY=":$planted" \
  ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} ${LSAN_OPTIONS:+LSAN_OPTIONS="$LSAN_OPTIONS"} \
  ${UBSAN_OPTIONS:+UBSAN_OPTIONS="$UBSAN_OPTIONS"} \
  QT_XCB_NO_MITSHM=1 TINTARO_PRINT_FIRST_PAINT=1 "$work/late/tintaro" >"$work/out" 2>"$work/err" &
late=$!
pids+=("$late")
end=$((SECONDS + LIMIT))
until DISPLAY=":$real" xdotool search --onlyvisible --name '^Tintaro$' >/dev/null 2>&1 &&
  grep -q '^first-paint ' "$work/err"; do
  kill -0 "$late" 2>/dev/null || fail "gave up a display that came late: $(cat "$work/err")"
  [ "$SECONDS" -lt "$end" ] || fail "no window on the late display after $LIMIT s"
  sleep 0.02
done
kill -TERM "$late"
status=0
wait "$late" || status=$?
[ "$status" -eq 0 ] || fail "status $status after SIGTERM on the late display: $(cat "$work/err")"
echo "an X server that answers 6 s late is waited for"
