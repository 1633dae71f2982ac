#!/usr/bin/env bash
# The colour kept for a sample of N x N pixels is the mean, in linear light, of grim's pixels
# around the one under the pointer, whatever the output's scale and transform: on each output a
# few logical points (a corner, whose square the output's edges cut, an edge, points between
# pixels inside) are stored with "²" at the option's 5 x 5, at 11 x 11 after keypad + three
# times, and at 1 x 1 after keypad - five times. The palette must hold the test's own means of
# grim's picture, taken before the session at the output's own scale, and the settings the size
# reached.
# Usage: pick-sample.sh TINTARO WL-DRIVE (on scripts/with-sway with any --scale, --transform)
exe=$1 drive=$2
source "$(dirname "$0")/program-lib.sh"
command -v grim >/dev/null || { echo "pick-sample: grim is missing: skipped" >&2; exit 77; }

read_outputs

KEY_KPPLUS=78 KEY_KPMINUS=74
# Presses a sample key and waits until the session has made the sample N x N.
sample_key() { # KEY N
  local before
  before=$(events "pick-sample $2")
  drive key "$1"
  wait_event "pick-sample $2" $((before + 1))
}

for line in "${outputs[@]}"; do
  read -r name ox oy ow oh scale transform <<<"$line"
  start_program "[Colors]
Main=ABCDEF
[Options]
Sample=5"
  shot="$work/$name.ppm"
  drive pointer $((ox + ow / 4 + 50)) $((oy + oh * 3 / 4))
  grim -t ppm -o "$name" -s "$scale" "$shot" || fail "grim failed on $name"
  at5=("0.4 0.3" "100.6 200.7") at11=("$((ow - 1)).5 $((oh / 2)).8" "257.4 131.6")
  at1=("101.2 103.45")
  squares=()
  for p in "${at5[@]}"; do squares+=("5 $p"); done
  for p in "${at11[@]}"; do squares+=("11 $p"); done
  for p in "${at1[@]}"; do squares+=("1 $p"); done
  expected=$(grim_colours "$shot" "$scale" "${squares[@]}") || fail "grim's picture: $expected"
  # The squares cut by the output's edges differ from their centre pixel: a session that kept
  # the pixel would fail.
  pixels=$(grim_colours "$shot" "$scale" "1 ${at5[0]}" "1 ${at11[0]}") || fail "$pixels"
  [ "${pixels%%,*}" != "$(cut -d, -f1 <<<"$expected")" ] &&
    [ "${pixels##*,}" != "$(cut -d, -f3 <<<"$expected")" ] ||
    fail "$name: the edge squares' means are their pixels ($pixels): the scenario shows nothing"
  point() { echo "$(awk "BEGIN { print $ox + $1 }") $(awk "BEGIN { print $oy + $2 }")"; }
  move_window org.tintaro.Tintaro $((ox + 310)) $((oy + 160))
  click_pick
  for p in "${at5[@]}"; do keys_at "$(point $p)" "$KEY_SQUARE"; done
  sample_key "$KEY_KPPLUS" 7
  sample_key "$KEY_KPPLUS" 9
  sample_key "$KEY_KPPLUS" 11
  for p in "${at11[@]}"; do keys_at "$(point $p)" "$KEY_SQUARE"; done
  for n in 9 7 5 3 1; do sample_key "$KEY_KPMINUS" "$n"; done
  for p in "${at1[@]}"; do keys_at "$(point $p)" "$KEY_SQUARE"; done
  palette_kept "$expected" "$name (scale $scale, transform $transform)" "the means"
  [ "$(setting Sample)" = 1 ] || fail "$name: the size reached is not kept: Sample=$(setting Sample)"
  note "$name (scale $scale, transform $transform): the five squares' means are grim's"
done
echo "pick-sample: ok"
