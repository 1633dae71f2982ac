#!/usr/bin/env bash
# The program on a real X server of 1920 x 1080 pixels at scale 2 (960 x 540 units): a place
# saved at scale 1 that would leave the window's bottom off the screen is moved onto it, its
# size kept; a place that fits is kept exactly. Usage: check-saved-place-on-screen.sh TINTARO
# (under with-xvfb, no window manager: the window's frame is its own).
set -euo pipefail
exe=$1
LIMIT=${TINTARO_TEST_LIMIT:-60}
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "check-saved-place-on-screen: $*"; exit 1; }
source "$here/../x11/x11-lib.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/tintaro-onscreen.XXXXXX")
pid=""
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# A copy in a writable folder keeps its settings beside it.
cp "$exe" "$work/tintaro"
export QT_SCALE_FACTOR=2 TINTARO_PRINT_FIRST_PAINT=1
read -r screen_w screen_h < <(xdpyinfo | sed -n 's/^ *dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/\1 \2/p') ||
  fail "xdpyinfo told no screen size"
[ "$screen_w" = 1920 ] && [ "$screen_h" = 1080 ] || fail "the screen is ${screen_w}x$screen_h"

# check WHAT SAVED WANT: starts the program on the [Window] lines SAVED (- : on the file as the
# last run left it), waits for its first paint, compares the window's place in pixels,
# "left top width height", with WANT, and closes it as the session would.
check() {
  local what=$1 saved=$2 want=$3
  [ "$saved" = - ] || printf '[Window]\n%b' "$saved" >"$work/tintaro.ini"
  : >"$work/err"
  "$work/tintaro" 2>"$work/err" &
  pid=$!
  local end=$((SECONDS + LIMIT))
  until grep -q '^first-paint' "$work/err"; do
    if [ "$SECONDS" -ge "$end" ] || ! running "$pid"; then
      cat "$work/err"; fail "$what: no window"
    fi
    sleep 0.02
  done
  local id info got x y w h
  wait_shown Tintaro
  id=$(xdotool search --onlyvisible --name '^Tintaro$')
  info=$(xwininfo -id "$id")
  got=$(awk -F: '/Absolute upper-left X/ {x=$2} /Absolute upper-left Y/ {y=$2}
                 /^ *Width/ {w=$2} /^ *Height/ {h=$2}
                 END {printf "%d %d %d %d", x, y, w, h}' <<<"$info")
  read -r x y w h <<<"$got"
  if [ "$x" -lt 0 ] || [ "$y" -lt 0 ] || [ $((x + w)) -gt "$screen_w" ] ||
    [ $((y + h)) -gt "$screen_h" ]; then
    fail "$what: the window ($got) leaves the ${screen_w}x$screen_h screen"
  fi
  [ "$got" = "$want" ] || fail "$what: the window is at $got, not $want"
  kill -TERM "$pid"
  wait "$pid"
  pid=""
}

# Saved at scale 1 on the same screen: 480 x 384 units at (480, 270) would end 114 units
# (228 pixels) below the screen's bottom; it rises to the bottom edge, its size kept.
check "bottom off the screen" 'Left=480\nTop=270\nWidth=480\n' "960 312 960 768"
# What it saved at close is the place it was moved to.
grep -q '^Top=156$' "$work/tintaro.ini" || fail "the moved place was not saved: $(cat "$work/tintaro.ini")"
check "the moved place, once more" - "960 312 960 768"
# A place that fits stays where it was, to the pixel.
check "a place that fits" 'Left=100\nTop=50\nWidth=400\n' "200 100 800 640"
echo "a saved place is kept on the screen"
