#!/usr/bin/env bash
# Output scale 2 on headless sway (scripts/with-sway --wallpaper COORDS --mode 1280x960
# --scale 2, the coordinate picture of the output's physical size): the pointer is placed in
# logical coordinates and the sampled colour is the physical pixel under it, (2x, 2y), at the
# corners, the edges and a point inside; "²" stores each in the palette.
# Usage: pick-scale2.sh TINTARO WL-DRIVE
exe=$1 drive=$2
source "$(dirname "$0")/program-lib.sh"
W=640 H=480 # logical
points=("0 0" "$((W - 1)) 0" "0 $((H - 1))" "$((W - 1)) $((H - 1))" "$((W / 2)) 0"
        "0 $((H / 2))" "$((W - 1)) 137" "301 $((H - 1))" "77 123")
expected=""
for p in "${points[@]}"; do
  read -r x y <<<"$p"
  expected+="$(coord $((2 * x)) $((2 * y))),"
done
expected=${expected%,}
# The wallpaper is in place: physical pixel (10, 6) at logical (5, 3).
wait_pixel 5 3 "$(coord 10 6)" ||
  fail "the coordinate wallpaper is not shown pixel for pixel"

start_program "[Colors]
Main=ABCDEF"
check_outside_window "${points[@]}"
click_pick
for p in "${points[@]}"; do keys_at "$p" "$KEY_SQUARE"; done
palette_kept "$expected" "scale 2" "the physical pixels under the pointer"
echo "pick-scale2: ok"
