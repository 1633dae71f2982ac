#!/usr/bin/env bash
# The window dragged by its own title bar on native Wayland, on headless sway
# (scripts/with-sway --mode 1024x768): a client cannot place itself there, so the move must be
# the compositor's; the window follows the pointer. Usage: move-window.sh TINTARO WL-DRIVE
exe=$1 drive=$2
source "$(dirname "$0")/program-lib.sh"

start_program "[Colors]
Main=ABCDEF"
x0=$win_x y0=$win_y
# A point of the title bar between the icon at the left and the buttons at the right.
read -r px py <<<"$(at 250 10)"
# The first step tells a drag from a click: the program hands the move to the compositor then,
# which moves the window with the steps after it.
drive pointer $px $py
drive press
drive pointer $((px + 10)) $((py + 5))
wait_event window-move 1
for i in 2 3 4 5 6; do drive pointer $((px + 10 * i)) $((py + 5 * i)); done
drive release
moved() {
  read -r win_x win_y win_w win_h win_shell <<<"$(tree_rect org.tintaro.Tintaro)"
  [ "$win_x $win_y" != "$x0 $y0" ]
}
wait_until "the window moves" moved
dx=$((win_x - x0)) dy=$((win_y - y0))
# The move may start a step late (the few pixels that tell a drag from a click).
((dx >= 40 && dx <= 60 && dy >= 20 && dy <= 30)) ||
  fail "the window moved by ($dx, $dy) for a drag of (60, 30) on its title bar"
stop_program
echo "move-window: ok"
