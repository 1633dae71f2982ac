#!/usr/bin/env bash
# The pixel kept is the one under the pointer, whatever the output's scale (fractional too) and
# transform, with the pointer between pixels: grim's picture of each output, taken before the
# session at the output's own scale, is the ground truth. On each output, nine logical points
# (corners and edges a fraction short of them, points with fractions inside) are stored with "²";
# the palette must hold grim's pixel at floor(point x scale) of each, in order.
# Usage: pick-exact.sh TINTARO WL-DRIVE (on scripts/with-sway with any --scale, --transform,
# --outputs; the outputs' places, scales and transforms are read from sway)
exe=$1 drive=$2
source "$(dirname "$0")/program-lib.sh"
command -v grim >/dev/null || { echo "pick-exact: grim is missing: skipped" >&2; exit 77; }

read_outputs

for line in "${outputs[@]}"; do
  read -r name ox oy ow oh scale transform <<<"$line"
  start_program "[Colors]
Main=ABCDEF"
  shot="$work/$name.ppm"
  # The cursor, drawn into grim's picture, away from every point.
  drive pointer $((ox + ow / 4 + 50)) $((oy + oh * 3 / 4))
  grim -t ppm -o "$name" -s "$scale" "$shot" || fail "grim failed on $name"
  # Nine points relative to the output: corners and edges a fraction short of the far ones,
  # points between pixels inside.
  points=("0 0" "$((ow - 1)).6 3.6" "0.4 $((oh - 1)).7" "$((ow - 1)).9 $((oh - 1)).9"
          "100.6 200.7" "$((ow / 2)).3 0.2" "$((ow - 1)).5 $((oh / 2)).8" "257.4 131.6"
          "101.2 103.45")
  actions=()
  for p in "${points[@]}"; do
    read -r px py <<<"$p"
    actions+=("$(awk "BEGIN { print $ox + $px }") $(awk "BEGIN { print $oy + $py }")" "$KEY_SQUARE")
  done
  pixels=()
  for p in "${points[@]}"; do pixels+=("1 $p"); done
  expected=$(grim_colours "$shot" "$scale" "${pixels[@]}") || fail "grim's picture: $expected"
  # The window out of the way: between the points.
  move_window org.tintaro.Tintaro $((ox + 310)) $((oy + 160))
  click_pick
  keys_at "${actions[@]}"
  # Each output's palette from a fresh start.
  palette_kept "$expected" "$name (scale $scale, transform $transform)" "grim's"
  note "$name (scale $scale, transform $transform): the nine pixels are grim's"
done
echo "pick-exact: ok"
