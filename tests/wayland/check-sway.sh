#!/usr/bin/env bash
# wl-drive against the headless sway of scripts/with-sway: the captures read the wallpaper's
# exact colour, the virtual pointer moves the cursor where it is told, and the virtual pointer
# and French keyboard join the seat while they exist.
# Usage: check-sway.sh WL-DRIVE RRGGBB WIDTH HEIGHT
set -euo pipefail
drive=$1 bg=$2 w=$3 h=$4
fail() { echo "check-sway: $*" >&2; exit 1; }

# swaybg paints the wallpaper a moment after sway starts: wait for it at the centre.
for _ in $(seq 100); do
  [ "$("$drive" capture $((w / 2)) $((h / 2)) 1 1)" = "$bg" ] && break
  sleep 0.05
done

# Corners and centre, one pixel each; then a 4x3 region, every pixel and the region's size.
for p in "0 0" "$((w - 1)) 0" "0 $((h - 1))" "$((w - 1)) $((h - 1))" "$((w / 2)) $((h / 2))"; do
  got=$("$drive" capture $p 1 1)
  [ "$got" = "$bg" ] || fail "pixel ($p) reads '$got', not $bg"
done
row="$bg $bg $bg $bg"
got=$("$drive" capture 10 20 4 3)
[ "$got" = "$row"$'\n'"$row"$'\n'"$row" ] || fail "the 4x3 region reads: $got"

# The cursor follows the virtual pointer: drawn at the point it was sent to, gone from where it
# left. (headless sway draws a software cursor, which its captures hold even when they do not
# ask for it.)
not_only_bg() { tr ' ' '\n' <<<"$1" | grep -qv "^$bg\$"; }
mapfile -t blocks < <("$drive" pointer 100 100 capture-cursor 97 97 8 8 \
  pointer 500 400 capture-cursor 97 97 8 8 capture-cursor 497 397 8 8 | paste -d' ' - - - - - - - -)
[ ${#blocks[@]} -eq 3 ] || fail "expected 3 captures of 8 rows, got ${#blocks[@]}"
not_only_bg "${blocks[0]}" || fail "no cursor at (100, 100)"
! not_only_bg "${blocks[1]}" || fail "the cursor stayed at (100, 100)"
not_only_bg "${blocks[2]}" || fail "no cursor at (500, 400)"

# While wl-drive runs, its virtual devices are on the seat, the keyboard with its French
# keymap; a click and the key left of 1 (evdev 41) go through without a protocol error.
inputs=$("$drive" pointer 10 10 click key 41 -- swaymsg -t get_inputs)
grep -q '"identifier": "0:0:virtual_pointer"' <<<"$inputs" || fail "no virtual pointer: $inputs"
grep -q '"xkb_active_layout_name": "French"' <<<"$inputs" || fail "no French keyboard: $inputs"
# and they leave with it.
inputs=$(swaymsg -t get_inputs)
! grep -q virtual <<<"$inputs" || fail "virtual devices left behind: $inputs"
echo "check-sway: ok"
