#!/usr/bin/env bash
# A whole session of the real program on an X server, driven with xdotool: the colour changed
# with a slider, both panels opened and closed, a slot's menu opened, pick sessions ended with
# each end key, then the window closed. In the sanitizer build a leak or any other report
# fails it through the exit status. Usage: check-session.sh TINTARO (under with-xvfb).
set -euo pipefail
exe=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/tintaro-session.XXXXXX")
pid=""
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cp "$exe" "$work/tintaro"
xsetroot -solid '#204080'
"$work/tintaro" &
pid=$!
for _ in $(seq 200); do
  xwininfo -root -tree 2>/dev/null | grep -q '"Tintaro"' && break
  sleep 0.05
done
sleep 0.3

# The window starts at (480, 270), 480 x 384: design units times 480/588 and 384/468.
at() { echo $((480 + $1 * 480 / 588)) $((270 + $2 * 384 / 468)); }
click() { xdotool mousemove $(at "$1" "$2") click "${3:-1}"; sleep 0.15; }

click 22 250                 # the red slider
click 85 47                  # options
click 495 349                # Ok
click 512 10                 # About
click 512 10                 # About again closes it
click 149 46 3               # slot 1's menu
xdotool key Escape; sleep 0.15
for end in Escape Return BackSpace; do
  click 32 47                # pick
  xdotool mousemove 1500 900; sleep 0.35
  xdotool key Tab; sleep 0.15
  xdotool key space; sleep 0.15
  xdotool key space; sleep 0.15
  xdotool key grave; sleep 0.15
  xdotool key "$end"; sleep 0.35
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
