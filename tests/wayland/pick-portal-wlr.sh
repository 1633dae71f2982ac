#!/usr/bin/env bash
# `tintaro --pick` through the real desktop portal of wlroots compositors (xdg-desktop-portal,
# its -wlr backend and grim, started by scripts/with-wlr-portal) on headless sway: the program as
# an X client on the session's Xwayland, started without the Wayland display's name, so the
# frozen screenshot is the portal's. The output's scale is TINTARO_OUTPUT_SCALE when set (sway
# takes fractions), else the one sway started with. Ground truth: the output's own buffer (wlr
# screencopy of the whole output, in physical pixels), read at floor(logical point x scale):
# grim rescales its picture where the logical size is not whole (1600 x 1000 at 1.5).
# - the pointer parked away, then moved onto a point and Return: the screenshot's pixel there,
#   at two points;
# - no screenshot file is left behind.
# (A pointer that never moved over the frozen screen is not tried here: Xwayland learns where
# the pointer is only when it moves over one of its windows, so an X client cannot know it.)
# Usage: pick-portal-wlr.sh TINTARO WL-DRIVE
set -euo pipefail
if [ -z "${TINTARO_WLR_PORTAL_BUS:-}" ]; then
  exec "$(dirname "$0")/../../scripts/with-wlr-portal" bash "$0" "$@"
fi
exe=$1 drive=$2
source "$(dirname "$0")/program-lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-sway --xwayland"

if [ -n "${TINTARO_OUTPUT_SCALE:-}" ]; then
  swaymsg output HEADLESS-1 scale "$TINTARO_OUTPUT_SCALE" >/dev/null
fi
# The output as sway has it now: its logical size and its scale.
read -r lw lh scale <<<"$(swaymsg -t get_outputs | jq -r '.[0] | "\(.rect.width) \(.rect.height) \(.scale)"')"
[ -z "${TINTARO_OUTPUT_SCALE:-}" ] || [ "$scale" = "$TINTARO_OUTPUT_SCALE" ] ||
  fail "sway gave the output scale $scale, not $TINTARO_OUTPUT_SCALE"
note "output ${lw}x${lh} logical units at scale $scale"
# The wallpaper drawn anew at that scale: logical (300, 300), away from the cursor, shows the
# picture's physical pixel.
if [ -n "${TINTARO_OUTPUT_SCALE:-}" ]; then
  p300=$(awk -v s="$scale" 'BEGIN { printf "%d", 300 * s }')
  drawn() { drive capture 300 300 2 2 | grep -qw "$(coord "$p300" "$p300")"; }
  wait_until "the wallpaper drawn at scale $scale" drawn
fi

# The physical pixel that holds logical x: floor(x * scale).
physical() { /usr/bin/python3 -c "import math,sys; print(math.floor(float(sys.argv[1]) * float(sys.argv[2])))" "$1" "$scale"; }

# A screenshot file the portal leaves is found by its name in the shared temporary folder.
leftovers() { find /tmp -maxdepth 1 -name 'out.png' -newer "$work" 2>/dev/null; }

program_env=(-u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb)
# Waits for the frozen screenshot: an X window of the program over the whole output; sets
# main_rect to the program's main window ("x y w h").
frozen_shown() {
  local rects
  rects=$(swaymsg -t get_tree | jq -r '.. | objects | select(.shell? == "xwayland" and
    .window_properties?.class? == "Tintaro") | "\(.rect.x) \(.rect.y) \(.rect.width) \(.rect.height)"')
  if grep -qx "0 0 $lw $lh" <<<"$rects"; then
    main_rect=$(grep -vx "0 0 $lw $lh" <<<"$rects" | head -1)
    return 0
  fi
  kill -0 "$pid" 2>/dev/null || fail "--pick ended before the screenshot showed: $(cat "$run/stderr")"
  return 1
}
wait_frozen() {
  wait_until "a full-screen frozen window" frozen_shown
  wait_event frozen-keyboard 1
}
outside_main() { # X Y
  local x y w h
  read -r x y w h <<<"$main_rect"
  [ -n "$main_rect" ] || return 0
  if (($1 >= x && $1 < x + w && $2 >= y && $2 < y + h)); then
    fail "the point ($1, $2) lies on the program's window ($main_rect)"
  fi
}

# Points on the output's right and lower parts, away from the program's window (which sway
# centres), with odd coordinates so that rounding instead of flooring shows at scale 1.5.
P1="$((lw - 61)) $((lh - 47))"
P2="$((lw - 117)) 33"
Q="5 5"

pick() { # POINTER-BEFORE POINTER-AT-RETURN NAME
  local before=$1 at=$2 name=$3 x y truth want
  read -r x y <<<"$at"
  # The truth: the output's buffer, cursor left out, as the portal's screenshot will hold it.
  drive pointer $before
  want=$(drive output-pixel "$(physical "$x")" "$(physical "$y")")
  program_args=(--pick --format hex)
  launch_program "[Colors]
Main=ABCDEF"
  wait_frozen
  outside_main $x $y
  drive pointer $at
  wait_event frozen-pointer 1
  session_key "$KEY_ENTER"
  ended 0
  local printed
  printed=$(tr -d ' #' <"$run/stdout")
  [ "$printed" = "$want" ] ||
    fail "$name: printed '$(cat "$run/stdout")' for ($x, $y), the screenshot's pixel ($(physical "$x"), $(physical "$y")) is $want"
  [ -z "$(leftovers)" ] || fail "$name: the screenshot file is left: $(leftovers)"
  note "$name at ($x, $y), scale $scale: $printed, the screenshot's pixel ($(physical "$x"), $(physical "$y"))"
}

touch "$work"
pick "$Q" "$P1" "lower right"
pick "$Q" "$P2" "upper right"
echo "pick-portal-wlr: ok"
