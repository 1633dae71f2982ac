#!/usr/bin/env bash
# The real program natively on a real headless GNOME Shell with the real GNOME portal
# (scripts/with-gnome-shell --wallpaper COORDS): `tintaro --pick` takes the portal's screenshot
# and shows it frozen; Return prints and keeps the pixel under the pointer, which the shell's
# own screenshot (and the coordinate wallpaper) say; ² stores it in the palette and the session
# goes on; Escape gives back the colour it started from; at scales 1.25, 1.5 and 2 as at scale 1,
# the points being the monitor's physical pixels (odd ones, ones whose logical place has a
# fraction, and pointer places inside a pixel too); at scale 2, a 7 x 7 square's mean too. Run
# with --files, it checks instead that no screenshot file is left in the home folder after the
# sessions.
# Usage: pick-gnome.sh TINTARO WL-DRIVE SCALE [--files]
set -euo pipefail
exe=$1 scale=$3 mode=${4:-pixels} # $2, wl-drive, made the wallpaper
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../wayland/program-lib.sh"
source "$here/desktop-lib.sh"
[ -n "${WAYLAND_DISPLAY:-}" ] && [ -n "${GNOME_INPUT:-}" ] || fail "run under scripts/with-gnome-shell"

# The pointer and the keys: one gnome-input session for the whole scenario, spoken to through
# program-lib's drive (pointer X Y, key CODE, click), its devices on the seat throughout.
drive="$work/gnome-drive"
printf '#!/bin/sh\nexec /usr/bin/python3 "$GNOME_INPUT" "$@"\n' >"$drive"
chmod 755 "$drive"
shell_eval() { # JS: its result, unquoted
  gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
    --method org.gnome.Shell.Eval "$1" | sed -E "s/^\(true, '\"?([^\"]*)\"?'\)$/\1/"
}
# At scales 1 and 2 mutter lays the monitor out in physical pixels (the stage's units) and the
# shell's screenshot areas are given in units of its whole scale; at the fractional ones (mutter's
# scale-monitor-framebuffer) the stage is in logical units. A cell of `unit` x `unit` area units
# is exactly `cell` x `cell` physical pixels: 4 units are 5 pixels at 1.25, 2 are 3 at 1.5, 133
# are 200 at the 150 % mutter offers on 1600 x 1000 (1064 x 665 units). `whole` is a pixel whose
# logical place is whole, `first` the first point (off the main window, which mutter places
# elsewhere on that last desktop).
first="137 211"
case "$scale" in
1 | 2) cell=$scale unit=1 ;;
1.25) cell=5 unit=4 whole="305 885" ;;
1.5) cell=3 unit=2 whole="183 1131" ;;
1.5037593841552734) cell=200 unit=133 whole="400 800" first="1137 711" ;;
*) fail "no scale $scale here" ;;
esac
# The physical pixel at a pointer place (X Y, fractions allowed, not negative): X Y whole.
pixel_of() { awk -v x="$1" -v y="$2" 'BEGIN { printf "%d %d\n", int(x), int(y) }'; }
calc() { awk "BEGIN { print $1 }"; }
# The colour of physical pixel (X, Y) as the shell shows it: its own screenshot of the cell that
# holds it.
shell_pixel() { # X Y
  local shot="$work/truth-$1-$2.png"
  gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell/Screenshot \
    --method org.gnome.Shell.Screenshot.ScreenshotArea $(($1 / cell * unit)) $(($2 / cell * unit)) \
    $unit $unit false "$shot" >/dev/null
  png_pixel "$shot" $(($1 % cell)) $(($2 % cell))
}
# The windows of the program: "x y width height" each, a line per window.
program_windows() {
  shell_eval 'global.get_window_actors().map(a => a.meta_window).filter(w =>
    w.get_wm_class() === "org.tintaro.Tintaro").map(w => { const r = w.get_frame_rect();
    return [r.x, r.y, r.width, r.height].join(" "); }).join(";")' | tr ';' '\n'
}
read -r screen_w screen_h <<<"$(shell_eval 'global.display.get_monitor_geometry(0).width + " " + global.display.get_monitor_geometry(0).height')"
# The monitor in physical pixels, and the stage's units per physical pixel.
if ((unit > 1)); then
  phys_w=$((screen_w * cell / unit)) phys_h=$((screen_h * cell / unit)) stage_per_pixel=$(calc "$unit / $cell")
else
  phys_w=$screen_w phys_h=$screen_h stage_per_pixel=1
fi

# The pointer moved to (X, Y), waiting until the shell has it there (its own cursor, in stage
# units), so that a screenshot taken next draws it there.
pointer_at() { # X Y
  local deadline=$((SECONDS + LIMIT)) at
  drive pointer "$1" "$2"
  while :; do
    at=$(shell_eval 'global.get_pointer().slice(0, 2).join(" ")')
    awk -v at="$at" -v x="$1" -v y="$2" -v k="$stage_per_pixel" 'BEGIN { split(at, p, " ");
      dx = p[1] - x * k; dy = p[2] - y * k; exit !(dx * dx <= 1 && dy * dy <= 1) }' && return 0
    ((SECONDS < deadline)) || fail "the shell's pointer is at ($at), not at ($1, $2) after ${LIMIT}s"
    sleep 0.02
  done
}
start_pick() { # OPTIONS...
  program_args=(--pick "$@")
  launch_program "[Colors]
Main=ABCDEF"
}
# Waits for the frozen screenshot: a window of the program covering the whole monitor, with the
# keyboard's focus; sets main_rect to the program's other window (its main window), which the
# screenshot may show.
wait_frozen() {
  wait_event pick-start 1
  wait_event frozen-keyboard 1
  local windows
  windows=$(program_windows)
  grep -qx "0 0 $screen_w $screen_h" <<<"$windows" ||
    fail "no full-screen frozen window: $(tr '\n' ' ' <<<"$windows") $(cat "$run/stderr")"
  main_rect=$(grep -vx "0 0 $screen_w $screen_h" <<<"$windows" | head -1 || true)
}
# The pointer onto the frozen window at (X, Y), until the window has had the pointer's enter.
# Mutter gives a window that maps under a still pointer its enter only at a later motion (or many
# seconds after), and a motion made before the window can take the pointer would give none: the hand
# moves again, a pixel aside and back, until the window has it.
reach() { # X Y
  local aside deadline=$((SECONDS + LIMIT))
  aside=$(calc "($1 >= 1 ? $1 - 1 : $1 + 1)")
  while (($(events frozen-pointer) < 1)); do
    kill -0 "$pid" 2>/dev/null || fail "--pick ended before its window had the pointer: $(cat "$run/stderr")"
    ((SECONDS < deadline)) || fail "the frozen window did not get the pointer within ${LIMIT}s"
    drive pointer "$aside" "$2"
    drive pointer "$1" "$2"
    for _ in $(seq 25); do
      (($(events frozen-pointer) >= 1)) && break
      sleep 0.02
    done
  done
  drive pointer "$1" "$2"
}
outside_main() { # X Y: fails when the point lies on the main window (the test's own mistake)
  local x y w h
  [ -n "$main_rect" ] || return 0
  read -r x y w h <<<"$main_rect"
  if awk -v px="$1" -v py="$2" -v k="$stage_per_pixel" -v x=$x -v y=$y -v w=$w -v h=$h \
       'BEGIN { px *= k; py *= k; exit !(px >= x && px < x + w && py >= y && py < y + h) }'; then
    fail "the point ($1, $2) lies on the program's window ($main_rect)"
  fi
}
# The expected colour at (X, Y): the shell's own pixel, which must be the wallpaper's.
truth() { # X Y
  local shown
  shown=$(shell_pixel "$1" "$2")
  [ "$shown" = "$(coord "$1" "$2")" ] ||
    fail "the shell shows $shown at ($1, $2), not the wallpaper's $(coord "$1" "$2")"
  echo "$shown"
}

# Points away from the top bar and from the main window (in the middle), the last column too;
# at the fractional scales, pointer places inside a pixel and a pixel whose logical place is
# whole as well.
points=("$first" "$((phys_w - 1)) $((phys_h - 1))" "$((phys_w - 250)) 150")
if ((unit > 1)); then
  points+=("$((phys_w - 375)).5 $((phys_h - 233)).75" "$whole" "$((phys_w - 201)).25 299.9")
fi
before=$(screenshot_files)

if [ "$mode" = pixels ]; then
  for P in "${points[@]}"; do
    read -r px py <<<"$P"
    read -r qx qy <<<"$(pixel_of "$px" "$py")"
    want=$(truth $qx $qy)
    pointer_at 20 $((phys_h / 2))
    start_pick --format hex
    wait_frozen
    outside_main $px $py
    reach $px $py
    session_key $KEY_ENTER
    ended 0
    [ "$(cat "$run/stdout")" = "$(hex_text "$want")" ] ||
      fail "Return at ($P) printed '$(cat "$run/stdout")', not '$(hex_text "$want")'"
    [ "$(setting Main)" = "$want" ] || fail "Return at ($P): the settings hold $(setting Main), not $want"
    note "Return at ($P), pixel ($qx $qy): $want kept"
  done

  # ² stores the colour and the session goes on; Escape then gives back the start colour.
  read -r ax ay <<<"${points[0]}"
  read -r bx by <<<"${points[2]}"
  wa=$(truth $ax $ay) wb=$(truth $bx $by)
  start_pick
  wait_frozen
  reach $ax $ay
  keys_at "$ax $ay" $KEY_SQUARE "$bx $by" $KEY_SQUARE
  session_key $KEY_ESC
  ended 1
  [ ! -s "$run/stdout" ] || fail "Escape printed '$(cat "$run/stdout")'"
  [ "$(setting Main)" = ABCDEF ] || fail "Escape after ²: the settings hold $(setting Main), not ABCDEF"
  palette=$(setting Palette)
  [ "${palette:0:14}" = "$wa,$wb," ] || fail "² twice: the palette is '$palette', not '$wa,$wb,...'"
  note "² stores the colour under the pointer, Escape gives back ABCDEF"

  # At scale 2, a square's mean: --sample 5, then keypad + in the frozen window makes it 7 x 7;
  # Return prints the mean in linear light of the shell's own 49 pixels around the pointer's
  # (tests/support/picture.py's), and the size reached is the option.
  if [ "$scale" = 2 ]; then
    # Across column 1280, where the wallpaper's red falls from 255 to 0: the mean is no pixel's.
    sx=$((phys_w - 320)) sy=150
    # The shell's own picture of the 8 x 8 pixels (4 x 4 units) around the square.
    area="$work/square.png"
    gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell/Screenshot \
      --method org.gnome.Shell.Screenshot.ScreenshotArea $(((sx - 3) / 2)) $(((sy - 3) / 2)) 4 4 \
      false "$area" >/dev/null
    want=$(png_pixel "$area" $((sx - (sx - 3) / 2 * 2)) $((sy - (sy - 3) / 2 * 2)) 7)
    [ "$want" != "$(truth $sx $sy)" ] || fail "the square's mean is its pixel: the check shows nothing"
    pointer_at 20 $((phys_h / 2))
    start_pick --format hex --sample 5
    wait_frozen
    outside_main $sx $sy
    reach $sx $sy
    grow_to_7_and_keep "$want" "($sx $sy)"
    note "7 x 7 at ($sx $sy): the mean of the shell's pixels, $want, kept"
  fi
else
  # Sessions ended each way; none may leave the portal's file behind.
  read -r px py <<<"${points[0]}"
  for key in $KEY_ENTER $KEY_ESC; do
    start_pick
    wait_frozen
    reach $px $py
    session_key $key
    ended $([ $key = $KEY_ENTER ] && echo 0 || echo 1)
  done
  after=$(screenshot_files)
  [ "$after" = "$before" ] || fail "screenshot files left in the home folder: $(comm -13 <(echo "$before") <(echo "$after") | tr '\n' ' ')"
  note "no screenshot file left in $HOME"
fi
echo "pick-gnome: ok"
