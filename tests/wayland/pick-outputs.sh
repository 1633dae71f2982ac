#!/usr/bin/env bash
# Two outputs side by side (scripts/with-sway --outputs 2 --mode 800x600 --wallpaper COORDS, each
# showing the coordinate picture from its own top-left corner): the program on the first, a
# session from its pick button reads the pixel under the pointer on both, at their corners, the
# far corner of the second, and 1 or 2 pixels from the edge they share, where the zone lies on
# both; "²" stores each in the palette, with the small and the large zone. Escape ends.
# Usage: pick-outputs.sh TINTARO WL-DRIVE
exe=$1 drive=$2
source "$(dirname "$0")/program-lib.sh"
W=800 H=600 # each output, logical = physical
[ "$(swaymsg -t get_outputs | jq -r '[.[] | "\(.name):\(.rect.x),\(.rect.y)"] | join(" ")')" = \
  "HEADLESS-1:0,0 HEADLESS-2:$W,0" ] || fail "the two outputs are not side by side"
# Each output's picture in place: a point of the second shows its own local coordinates.
wait_pixel 5 3 "$(coord 5 3)" || fail "the first output's wallpaper is not shown"
wait_pixel $((W + 7)) 9 "$(coord 7 9)" || fail "the second output's wallpaper is not shown"

# The colour under a point of the layout: its output's own coordinates.
expected_of() { # "X Y"...
  local p x y out=""
  for p in "$@"; do
    read -r x y <<<"$p"
    if ((x >= W)); then x=$((x - W)); fi
    out+="$(coord "$x" "$y"),"
  done
  echo "${out%,}"
}
# Nine points a session (the palette's size), both outputs in each; no two alike in colour (the
# palette keeps a colour once), so never the same place on both outputs.
points_1=("0 0" "$((W - 2)) 300" "$((W - 1)) 300" "$W 300" "$((W + 1)) 300"
          "$((W - 2)) $((H - 1))" "$W $((H - 1))" "$((2 * W - 1)) 0" "$((2 * W - 1)) $((H - 1))")
points_2=("0 $((H - 1))" "$((W - 2)) 50" "$((W - 1)) 50" "$W 50" "$((W + 1)) 50"
          "$((W - 1)) 0" "$W 0" "$((W + W / 2)) $((H - 1))" "$((2 * W - 1)) $((H / 2))")

for zoom in 1 2; do
  if [ "$zoom" = 1 ]; then points=("${points_1[@]}"); else points=("${points_2[@]}"); fi
  expected=$(expected_of "${points[@]}")
  [ -z "$(tr , '\n' <<<"$expected" | sort | uniq -d)" ] || fail "two points alike: $expected"
  expected+=, # each slot ends with a comma
  start_program "[Colors]
Main=ABCDEF
[Options]
Zoom=$zoom"
  move_window org.tintaro.Tintaro 100 100 # on the first output, clear of the points
  check_outside_window "${points[@]}"
  click_pick
  actions=()
  for p in "${points[@]}"; do keys_at "$p" "$KEY_SQUARE"; done
  session_key "$KEY_ESC"
  stop_program
  main=$(setting Main) palette=$(setting Palette)
  [ "$main" = ABCDEF ] || fail "zone size $zoom: Escape left the main colour $main, not ABCDEF"
  [ "$palette" = "$expected" ] ||
    fail "zone size $zoom: palette '$palette', not the pixels under the pointer '$expected'"
  note "zone size $zoom: the nine points on both outputs sampled exactly"
done
echo "pick-outputs: ok"
