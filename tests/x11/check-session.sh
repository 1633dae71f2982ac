#!/usr/bin/env bash
# A whole session of the real program on an X server, driven with xdotool: the colour changed
# with a slider, both panels opened and closed, a slot's menu opened, pick sessions ended with
# each end key, then the window closed. In the sanitizer build a leak or any other report
# fails it through the exit status. Usage: check-session.sh TINTARO (under with-xvfb).
set -euo pipefail
exe=$1
LIMIT=${TINTARO_TEST_LIMIT:-60}
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "check-session: $*"; exit 1; }
source "$here/x11-lib.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/tintaro-session.XXXXXX")
pid=""
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
  # What the program said besides its test lines (a sanitizer's report).
  grep -v -e '^tintaro-event: ' -e '^first-paint ' "$work/err" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cp "$exe" "$work/tintaro"
xsetroot -solid '#204080'
events_file="$work/err"
: >"$events_file"
TINTARO_TEST_EVENTS=1 TINTARO_PRINT_FIRST_PAINT=1 "$work/tintaro" 2>"$events_file" &
pid=$!
wait_shown Tintaro
until_true "the window never drew itself" grep -q '^first-paint ' "$events_file"

# The window starts at (480, 270), 480 x 384: design units times 480/588 and 384/468.
at() { echo $((480 + $1 * 480 / 588)) $((270 + $2 * 384 / 468)); }
# The clicks inside the window need no wait: the program takes its input in order and each
# acts at once; the slot's menu below, a window of its own, shows they were all taken.
click() { xdotool mousemove $(at "$1" "$2") click "${3:-1}"; }

click 22 250                 # the red slider
click 85 47                  # options
click 495 349                # Ok
click 512 10                 # About
click 512 10                 # About again closes it
click 149 46 3               # slot 1's menu
wait_program_windows 2
xdotool key Escape
wait_program_windows 1
for end in Escape:27:cancelled Return:13:kept BackSpace:8:kept; do
  IFS=: read -r key code outcome <<<"$end"
  click 32 47                # pick
  wait_event pick-start
  xdotool mousemove 1500 900
  for step in Tab:9 space:32 space:32 grave:222; do
    xdotool key "${step%%:*}"
    wait_event "pick-key ${step#*:}"
  done
  xdotool key "$key"
  wait_event "pick-end $outcome"
  wait_event "pick-key $code" # told after the end it brought
done
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || { echo "the session ended with status $status"; exit 1; }
grep -q '^Palette=' "$work/tintaro.ini" || { echo "settings not written"; exit 1; }
# Return and BackSpace kept the colour sampled from the root, and ² stored it in the palette.
grep -q '^Main=204080' "$work/tintaro.ini" || { echo "the picked colour was not kept"; exit 1; }
grep -q '^Palette=204080,' "$work/tintaro.ini" || { echo "the picked colour was not stored"; exit 1; }
echo "a whole session ran and closed cleanly"
