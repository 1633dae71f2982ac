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
for _ in $(seq 100); do
  grep -q '^ready' "$work/overlay.log" && break
  sleep 0.05
done
grep -q '^ready' "$work/overlay.log" || fail "the overlay did not show"
focus tintaro-sink

x=500 y=400
bare=$(for ((j = y - 2; j < y + 6; j++)); do
  row=""
  for ((i = x - 2; i < x + 6; i++)); do row+="${row:+ }$(coord $i $j)"; done
  echo "$row"
done)
got=$("$drive" pointer $x $y sleep 200 capture-cursor $((x - 2)) $((y - 2)) 8 8 \
  key "$KEY_ESC" key "$KEY_SQUARE" sleep 200)
[ "$got" = "$bare" ] || fail "the capture at the pointer over the overlay is not the bare wallpaper"
[ "$(sink_keys)" -eq 0 ] || fail "keys reached the sink under the overlay"
[ "$(grep -c '^key' "$work/overlay.log")" -eq 2 ] || fail "the overlay did not get the keys"

kill -KILL "$overlay"
got=$("$drive" sleep 100 pointer $((x + 1)) $y sleep 100 pointer $x $y sleep 200 \
  capture-cursor $((x - 2)) $((y - 2)) 8 8)
[ "$got" != "$bare" ] || fail "no cursor once the overlay is gone"
expect_probe_in_sink "once the overlay is gone"
echo "pick-harness: ok"
