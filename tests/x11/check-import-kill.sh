#!/usr/bin/env bash
# The real program on a real X server: two palettes imported one after the other through the
# slots' menu and the file dialog (the path typed, Return released away from the window), then
# the program killed. The settings file holds the second palette, though no input reached the
# window after the change.
# Usage: check-import-kill.sh TINTARO (under with-xvfb).
set -euo pipefail
exe=$1
LIMIT=${TINTARO_TEST_LIMIT:-60}
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "check-import-kill: $*"; [ -n "${ini:-}" ] && cat "$ini"; exit 1; }
source "$here/x11-lib.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/tintaro-import.XXXXXX")
pid=""
cleanup() {
  if [ -n "$pid" ]; then
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
# A copy in a writable folder keeps its settings beside it.
cp "$exe" "$work/tintaro"
ini="$work/tintaro.ini"
printf '[Colors]\nMain=123456\n' > "$ini"
printf 'GIMP Palette\nName: first\n#\n 17  34  51\tone\n' > "$work/first.gpl"
printf 'GIMP Palette\nName: second\n#\n 68  85 102\ttwo\n119 136 153\tthree\n' > "$work/second.gpl"
events_file="$work/err"
: >"$events_file"
TINTARO_TEST_EVENTS=1 TINTARO_PRINT_FIRST_PAINT=1 "$work/tintaro" 2>"$events_file" &
pid=$!
wait_shown Tintaro
main_window=$(xdotool search --onlyvisible --name '^Tintaro$')
until_true "the window never drew itself" grep -q '^first-paint ' "$events_file"

# Slot 1 (design 130, 27, 38 x 38) of the 480 x 384 window at 480, 270.
for name in first second; do
  xdotool mousemove $((480 + 149 * 480 / 588)) $((270 + 46 * 384 / 468)) click 3
  wait_program_windows 2 # the menu
  # Its last item, "Importer une palette…", clicked: a key sent as the menu maps may come before
  # it holds the keyboard, a click goes to where the menu is.
  menu=""
  for w in $(xdotool search --onlyvisible --classname '^tintaro$'); do
    [ "$w" = "$main_window" ] || menu=$w
  done
  [ -n "$menu" ] || fail "no menu among the program's windows"
  eval "$(xdotool getwindowgeometry --shell "$menu")"
  events_seen=$(wc -l <"$events_file") # what an earlier dialog told is past
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 12)) click 1
  wait_shown "Importer une palette"
  # The dialog takes the keyboard as a user's click on it would give it; the typing waits
  # until Qt has taken that in: keys that come before go to no box of it.
  dialog=$(xdotool search --onlyvisible --name '^Importer une palette$' | head -n1)
  xdotool windowfocus "$dialog"
  wait_focus "$dialog"
  wait_event file-dialog-active
  xdotool type --delay 5 "$work/$name.gpl"
  # Tab leaves the name box for the dialog's buttons, the first of them "Ouvrir": the name's
  # completion list, which opens or not as the folder finishes loading, closes with the box's
  # focus, and Return then opens the file whether the list had come up or not. Return accepts
  # the dialog as it goes down; it comes up with the pointer away from the window, elsewhere
  # on the desktop.
  xdotool key Tab
  xdotool keydown Return
  wait_gone "Importer une palette"
  xdotool mousemove 100 100
  xdotool keyup Return
done
# The second import is written about a second later; then the program dies.
wait_line "$ini" '^Palette=445566,778899,000000,' "the second palette was never written"
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
pid=""
grep -q '^Palette=445566,778899,000000,' "$ini" || { echo "the second palette is not in the file:"; cat "$ini"; exit 1; }
echo "an imported palette is written without input in the window"
