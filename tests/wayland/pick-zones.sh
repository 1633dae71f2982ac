#!/usr/bin/env bash
# The real program picking on headless sway (run by scripts/with-sway --mode 1600x1000): a
# session started from the pick button with the virtual pointer samples the pixel under the
# pointer, first on a one-colour wallpaper, then on the coordinate picture at the corners, the
# middle of each edge and the middle of the output, with the small and the large zone. The "²"
# key stores each sampled colour in the palette, so the settings file tells what was sampled.
# Usage: pick-zones.sh TINTARO WL-DRIVE
exe=$1 drive=$2
source "$(dirname "$0")/program-lib.sh"
W=1600 H=1000
"$drive" coords-png $W $H "$work/coords.png"
chmod 644 "$work/coords.png"
wallpaper "#2A7FD4 solid_color" 5 5 2A7FD4

points=("0 0" "$((W - 1)) 0" "0 $((H - 1))" "$((W - 1)) $((H - 1))"
        "$((W / 2)) 0" "0 $((H / 2))" "$((W - 1)) $((H / 2))" "$((W / 2)) $((H - 1))"
        "$((W / 2)) $((H / 2))")
expected_palette=""
for p in "${points[@]}"; do expected_palette+="$(coord $p),"; done
expected_palette=${expected_palette%,}

# Each point in turn: the pointer there, then "²", acted on before the next move.
store_each_point() {
  local p
  for p in "${points[@]}"; do keys_at "$p" "$KEY_SQUARE"; done
}

for zoom in 1 2; do
  start_program "[Colors]
Main=ABCDEF
[Options]
Zoom=$zoom"
  # Out of the way of the points: the window's top-left corner at (1100, 600).
  move_window org.tintaro.Tintaro 1100 600
  check_outside_window "${points[@]}" "200 300"
  if [ "$zoom" = 1 ]; then
    # The one-colour wallpaper: Return keeps the colour under the pointer.
    click_pick
    keys_at "200 300" "$KEY_ENTER"
    wallpaper "$work/coords.png stretch" 5 5 "$(coord 5 5)"
  fi
  # The coordinate picture: every point's colour into the palette; Escape goes back to the
  # colour the session started with (the one-colour wallpaper's, or ABCDEF).
  click_pick
  store_each_point
  session_key "$KEY_ESC"
  stop_program
  main=$(setting Main) palette=$(setting Palette)
  want_main=$([ "$zoom" = 1 ] && echo 2A7FD4 || echo ABCDEF)
  [ "$main" = "$want_main" ] || fail "zone size $zoom: main colour $main, not $want_main"
  [ "${palette:0:${#expected_palette}}" = "$expected_palette" ] ||
    fail "zone size $zoom: palette '$palette', not the points' colours '$expected_palette'"
  note "zone size $zoom: the nine points sampled exactly"
done
echo "pick-zones: ok"
