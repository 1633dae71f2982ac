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

# "name x y width height scale transform" of each output, logical units.
mapfile -t outputs < <(swaymsg -t get_outputs | jq -r '.[] |
  "\(.name) \(.rect.x) \(.rect.y) \(.rect.width) \(.rect.height) \(.scale) \(.transform)"')
[ "${#outputs[@]}" -gt 0 ] || fail "sway lists no output"

# grim's pixels (RRGGBB, joined by commas) at floor(point x scale) of each logical point "x y",
# the point first rounded to 1/256 as the pointer carries it.
expected_pixels() { # PPM SCALE POINT...
  python3 - "$@" <<'PY'
import math, sys
data = open(sys.argv[1], "rb").read()
scale = float(sys.argv[2])
fields, pos = [], 0
while len(fields) < 4:  # P6, width, height, maximum (grim writes no comment)
    while data[pos:pos + 1].isspace():
        pos += 1
    end = pos
    while not data[end:end + 1].isspace():
        end += 1
    fields.append(data[pos:end])
    pos = end
pos += 1
w, h = int(fields[1]), int(fields[2])
out = []
for point in sys.argv[3:]:
    x, y = (math.floor(round(float(v) * 256) / 256 * scale + 1e-9) for v in point.split())
    assert 0 <= x < w and 0 <= y < h, f"({x}, {y}) outside grim's {w}x{h}"
    o = pos + 3 * (y * w + x)
    out.append("%02X%02X%02X" % tuple(data[o:o + 3]))
print(",".join(out))
PY
}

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
  expected=$(expected_pixels "$shot" "$scale" "${points[@]}") || fail "grim's picture: $expected"
  # The window out of the way: between the points.
  move_window org.tintaro.Tintaro $((ox + 310)) $((oy + 160))
  click_pick
  keys_at "${actions[@]}"
  session_key "$KEY_ENTER"
  # The palette is written at close: each output's from a fresh start.
  stop_program
  palette=$(setting Palette)
  [ "${palette:0:${#expected}}" = "$expected" ] ||
    fail "$name (scale $scale, transform $transform): palette '$palette', not grim's '$expected'"
  note "$name (scale $scale, transform $transform): the nine pixels are grim's"
done
echo "pick-exact: ok"
