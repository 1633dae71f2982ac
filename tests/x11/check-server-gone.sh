#!/usr/bin/env bash
# The real program on an X server of its own that dies (SIGKILL, SIGTERM) just after a change:
# the change is in the settings file, the program says so in French and ends with status 3;
# `--pick` ends the same way, printing no colour. Usage: check-server-gone.sh TINTARO
set -euo pipefail
exe=$1
LIMIT=${TINTARO_TEST_LIMIT:-60}
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "check-server-gone: $*"; exit 1; }
source "$here/x11-lib.sh"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/tintaro-gone.XXXXXX")
xvfb=""
pid=""
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
  [ -n "$xvfb" ] && { kill -KILL "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; }
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
# A copy in a folder of its own keeps its settings beside it.
cp "$exe" "$work/tintaro"
ini="$work/tintaro.ini"

# start_program ARGS...: the program on the server, its stderr in $events_file.
start_program() {
  events_file="$work/err"
  events_seen=0
  : >"$events_file"
  TINTARO_TEST_EVENTS=1 "$work/tintaro" "$@" >"$work/out" 2>"$events_file" &
  pid=$!
  wait_shown Tintaro
}
# kill_server SIG: the server dies; the program's end is awaited and its status in $status.
kill_server() {
  kill -"$1" "$xvfb"
  wait "$xvfb" 2>/dev/null || true
  xvfb=""
  wait_exit "$pid" "the program outlived its X server"
  status=0
  wait "$pid" || status=$?
  pid=""
}
said_lost() {
  grep -q "^Tintaro : la connexion à l'affichage est perdue\.$" "$events_file" ||
    { cat "$events_file"; fail "$1: no French line for the lost display"; }
  ! grep -q "X11 connection broke" "$events_file" || fail "$1: Qt's English line shown"
}

for sig in KILL TERM; do
  printf '[Colors]\nMain=123456\nIsRGB=1\n' >"$ini"
  start_xvfb
  start_program
  # The mode button (design 54, 106, 52 x 26) of the 480 x 384 window at 480, 270 switches to
  # HSL; slot 1's menu, opened and closed after it, shows the click was taken (the program
  # takes its input in order). The server dies at once, well before the second after which
  # the change is written anyway.
  xdotool mousemove $((480 + 80 * 480 / 588)) $((270 + 119 * 384 / 468)) click 1
  xdotool mousemove $((480 + 149 * 480 / 588)) $((270 + 46 * 384 / 468)) click 3
  wait_program_windows 2
  xdotool key Escape
  wait_program_windows 1
  early=""
  has_event settings-written && early=1
  kill_server "$sig"
  [ -n "$early" ] && echo "SIG$sig: the change was written before the server died (a slow machine)"
  [ "$status" -eq 3 ] || { cat "$events_file"; fail "SIG$sig: exit status $status, not 3"; }
  said_lost "SIG$sig"
  grep -q '^IsRGB=0' "$ini" || { cat "$ini"; fail "SIG$sig: the change was lost"; }
  grep -q '^Main=123456' "$ini" || { cat "$ini"; fail "SIG$sig: the main colour was lost"; }
  echo "SIG$sig to the X server: the change kept, status 3, said in French"
done

# --pick: the server dies during the session; nothing is printed, and the colour the session
# showed is not taken for a kept one.
printf '[Colors]\nMain=123456\nIsRGB=1\n' >"$ini"
start_xvfb
start_program --pick
wait_event pick-start
kill_server KILL
[ "$status" -eq 3 ] || { cat "$events_file"; fail "--pick: exit status $status, not 3"; }
said_lost "--pick"
[ ! -s "$work/out" ] || fail "--pick printed «$(cat "$work/out")» with no colour kept"
grep -q '^Main=123456' "$ini" || { cat "$ini"; fail "--pick: the main colour was changed"; }
echo "--pick with the X server gone: status 3, said in French, nothing printed"
