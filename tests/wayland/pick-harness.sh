#!/usr/bin/env bash
# What the key scenarios rely on, checked with wl-drive's stand-in for a session's overlay
# instead of the program: the sink given the focus while an overlay holds the keyboard gets
# none of the keys, which the overlay gets; a capture at the pointer over the overlay is the
# bare wallpaper (no cursor); once the overlay's client is killed the cursor is drawn again and
# the sink gets the keys. Usage: pick-harness.sh TINTARO WL-DRIVE (under run-pick.sh)
exe=$1 drive=$2
source "$(dirname "$0")/program-lib.sh"
start_sink
move_window tintaro-sink 0 0
"$drive" overlay >"$work/overlay.log" &
overlay=$!
pids+=("$overlay")
disown
wait_until "the overlay shows" grep -q '^ready' "$work/overlay.log"
focus tintaro-sink

x=500 y=400
bare=$(for ((j = y - 2; j < y + 6; j++)); do
  row=""
  for ((i = x - 2; i < x + 6; i++)); do row+="${row:+ }$(coord $i $j)"; done
  echo "$row"
done)
at_pointer() { drive capture-cursor $((x - 2)) $((y - 2)) 8 8; }
drive pointer $x $y
wait_until "the capture at the pointer over the overlay is the bare wallpaper (no cursor)" \
  eval '[ "$(at_pointer)" = "$bare" ]'
drive key "$KEY_ESC" key "$KEY_SQUARE"
wait_until "the overlay gets the two keys" eval '[ "$(grep -c "^key" "$work/overlay.log")" -ge 2 ]'
[ "$(grep -c '^key' "$work/overlay.log")" -eq 2 ] || fail "the overlay got more than the two keys"
[ "$(sink_keys)" -eq 0 ] || fail "keys reached the sink under the overlay"

kill -KILL "$overlay"
drive pointer $((x + 1)) $y
drive pointer $x $y
wait_until "the cursor drawn again once the overlay is gone" eval '[ "$(at_pointer)" != "$bare" ]'

expect_probe_in_sink "once the overlay is gone"
echo "pick-harness: ok"
