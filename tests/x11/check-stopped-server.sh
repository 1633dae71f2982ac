#!/usr/bin/env bash
# The program on an X server that stops answering (SIGSTOP): a change made just before is in
# the settings file at once after SIGTERM, and the program is gone about a second later,
# though its window can no longer draw. The server is continued and ended whatever happens.
# Usage: check-stopped-server.sh TINTARO
set -euo pipefail
exe=$1
LIMIT=${TINTARO_TEST_LIMIT:-60}
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "check-stopped-server: $*"; exit 1; }
source "$here/x11-lib.sh"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/tintaro-stopped.XXXXXX")
xvfb=""
pid=""
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
  if [ -n "$xvfb" ]; then
    kill -CONT "$xvfb" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

start_xvfb
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# A copy in a folder of its own keeps its settings beside it.
cp "$exe" "$work/tintaro"
ini="$work/tintaro.ini"
printf '[Colors]\nMain=123456\nIsRGB=1\n' > "$ini"
events_file="$work/err"
: >"$events_file"
TINTARO_TEST_EVENTS=1 TINTARO_PRINT_FIRST_PAINT=1 "$work/tintaro" 2>"$events_file" &
pid=$!
wait_shown Tintaro
until_true "the window never drew itself" grep -q '^first-paint ' "$events_file"

# The mode button (design 54, 106, 52 x 26) of the 480 x 384 window at 480, 270: a click
# switches to HSL, then the server stops. (A button's press repaints it at once and Qt's
# backing store waits there for the server's answer: a change can't be made by a click once
# the server is stopped, only just before.) Slot 1's menu, opened and closed after it, shows
# the click was taken: the program takes its input in order.
xdotool mousemove $((480 + 80 * 480 / 588)) $((270 + 119 * 384 / 468)) click 1
xdotool mousemove $((480 + 149 * 480 / 588)) $((270 + 46 * 384 / 468)) click 3
wait_program_windows 2
xdotool key Escape
wait_program_windows 1
kill -STOP "$xvfb"
# The change is written about a second after it is made: a slow machine may have written it
# already, and then only the exit is measured.
early=""
grep -q '^IsRGB=0' "$ini" && early=1
kill -TERM "$pid"
sent=$(now_ms)

written=""
gone=""
while [ -z "$gone" ] && [ $(( $(now_ms) - sent )) -lt $((LIMIT * 1000)) ]; do
  [ -z "$written" ] && grep -q '^IsRGB=0' "$ini" && written=$(( $(now_ms) - sent ))
  running "$pid" || gone=$(( $(now_ms) - sent ))
  sleep 0.02
done
[ -z "$written" ] && grep -q '^IsRGB=0' "$ini" && written=$(( $(now_ms) - sent ))
[ -n "$early" ] && echo "the change was written before SIGTERM: its timing is not measured"
echo "after SIGTERM: change written in ${written:-never} ms, program gone in ${gone:-never} ms"
fail=0
if [ -z "$written" ] || [ "$written" -gt 1000 ]; then
  echo "the change was not written within a second:"; cat "$ini"; fail=1
fi
grep -q '^Main=123456' "$ini" || { echo "the main colour was lost:"; cat "$ini"; fail=1; }
if [ -z "$gone" ] || [ "$gone" -gt 1500 ]; then
  echo "SIGTERM was not served within a second and a half"; fail=1
fi
[ "$fail" -eq 0 ] && echo "a stopped X server neither loses the change nor holds the exit"
exit "$fail"
