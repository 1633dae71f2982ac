#!/usr/bin/env bash
# The real program on a real X server: two palettes imported one after the other through the
# slots' menu and the file dialog (the path typed and looked over, Return released away from the
# window), then the program killed. The settings file holds the second palette, though no
# input reached the window after the change.
# Usage: check-import-kill.sh TINTARO (under with-xvfb).
set -euo pipefail
exe=$1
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
"$work/tintaro" &
pid=$!
for _ in $(seq 200); do
  xwininfo -root -tree 2>/dev/null | grep -q '"Tintaro"' && break
  sleep 0.05
done
xwininfo -root -tree | grep -q '"Tintaro"' || { echo "no window"; exit 1; }
sleep 0.5

# Waits until a window named $1 is shown (present=1) or gone (present=0).
dialog() {
  for _ in $(seq 200); do
    if xwininfo -root -tree 2>/dev/null | grep -q "\"$1\""; then [ "$2" = 1 ] && return 0
    else [ "$2" = 0 ] && return 0; fi
    sleep 0.05
  done
  return 1
}

# Slot 1 (design 130, 27, 38 x 38) of the 480 x 384 window at 480, 270.
for name in first second; do
  xdotool mousemove $((480 + 149 * 480 / 588)) $((270 + 46 * 384 / 468)) click 3
  sleep 0.5
  xdotool key Up Return # the menu's last item: "Importer une palette…"
  dialog "Importer une palette" 1 || { echo "$name: no file dialog"; exit 1; }
  sleep 0.5
  xdotool type --delay 5 "$work/$name.gpl"
  sleep 1.5 # the path looked over before it is accepted
  # Return accepts the dialog as it goes down; it comes up with the pointer away from the
  # window, elsewhere on the desktop.
  xdotool keydown Return
  dialog "Importer une palette" 0 || { echo "$name: the file dialog stayed"; exit 1; }
  xdotool mousemove 100 100
  sleep 0.1
  xdotool keyup Return
  sleep 0.2
done
# The second import is written about a second later; then the program dies.
for _ in $(seq 60); do
  grep -q '^Palette=445566,778899,000000,' "$ini" && break
  sleep 0.05
done
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
pid=""
grep -q '^Palette=445566,778899,000000,' "$ini" || { echo "the second palette is not in the file:"; cat "$ini"; exit 1; }
echo "an imported palette is written without input in the window"
