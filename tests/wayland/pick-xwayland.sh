#!/usr/bin/env bash
# The program as an X client inside the Wayland session (Qt on xcb, the X server being sway's
# Xwayland, whose root window holds no pixels of the desktop), on headless sway
# (scripts/with-sway --xwayland --wallpaper COORDS --mode 1024x768): a pick keeps the
# wallpaper's colour under the pointer, read through the compositor, never Xwayland's black.
# Without the Wayland display's name it still knows the X server for Xwayland (also one older
# than its XWAYLAND extension, as Debian 12's): nothing black is kept, the starting colour stays.
# Usage: pick-xwayland.sh TINTARO WL-DRIVE
exe=$1 drive=$2
source "$(dirname "$0")/program-lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-sway --xwayland"

START=ABCDEF
A="100 600" B="900 100"
program_shell=xwayland

# The session's own environment, both displays named: the compositor's capture.
program_env=(QT_QPA_PLATFORM=xcb)
start_program "[Colors]
Main=$START"
check_outside_window "$A" "$B"
session_kind=x11
click_pick
drive pointer $A
drive pointer $B
session_key "$KEY_ENTER"
stop_program
[ "$(setting Main)" = "$(coord $B)" ] || fail "X client: main colour $(setting Main), not $(coord $B) (the wallpaper at $B)"
note "X client under Xwayland: the wallpaper's colour"

# Only DISPLAY: nothing reads the desktop (no compositor named, no portal): the session does
# not start, and nothing black is kept.
program_env=(-u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb)
start_program "[Colors]
Main=$START"
drive pointer $(at $PICK_BUTTON)
drive click
wait_event pick-refused 1
drive pointer $B key "$KEY_ENTER"
stop_program
[ "$(setting Main)" = "$START" ] || fail "X client without WAYLAND_DISPLAY: main colour $(setting Main), not $START"
note "X client without the Wayland display's name: no black colour"
echo "pick-xwayland: ok"
