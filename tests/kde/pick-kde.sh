#!/usr/bin/env bash
# The real program natively on a real headless KWin with the real KDE portal (scripts/with-kwin
# --wallpaper COORDS); KWin's own screenshot (tests/kde/kwin-shot, without the cursor) is the
# ground truth, the coordinate wallpaper too. One case per run:
#   pixels   Return keeps the pixel under the pointer; ² stores it and the session goes on;
#            Escape gives back the colour it started from; live on one output at scale 1, a
#            7 x 7 square's mean too
#   parked   the pointer parked where it picks before the session starts, Return without moving
#   cursor   the pointer parked before the session starts, then moved away and back: the
#            screenshot must not hold the cursor where it was
#   files    no screenshot file left in ~/Pictures after sessions ended each way
#   copy     --pick --copy ten times in a row, an X11 window active each time: each colour pasted
#            once Tintaro ended, by a Wayland client (wl-paste) and an X11 one (xclip, through
#            KWin's Xwayland), one keeper left each time; then another program empties the
#            clipboard: the last keeper ends; each keeper's log says why it ended
# With --desktop-file, Tintaro's own desktop file is installed for the program first: KWin then
# answers its own screenshot interface and the session is live (the overlay, each tick's zone
# read by KWin), never frozen; without it the program takes the portal's way, frozen. Under
# scripts/with-kwin --scale or --outputs, pixels adds points between physical pixels and on each
# side of the outputs' border.
# Usage: pick-kde.sh TINTARO KWIN-DRIVE KWIN-SHOT DESKTOP-FILE CASE [--desktop-file]
set -euo pipefail
exe=$1 kdrive=$2 kshot=$3 desktop_file=$4 case=$5 register=${6:-}
here=$(cd "$(dirname "$0")" && pwd)
# The pointer and the keys: one kwin-drive for the whole scenario, spoken to through program-lib's
# drive (pointer X Y, key CODE, click), its device on the seat throughout.
drive=$kdrive
source "$here/../wayland/program-lib.sh"
source "$here/../gnome/desktop-lib.sh"
[ -n "${WAYLAND_DISPLAY:-}" ] && [ -n "${KWIN_REGISTER:-}" ] || fail "run under scripts/with-kwin"

# The colour KWin shows at (X, Y), without the cursor; at scale 1 it must be the wallpaper's.
# At another scale, or with outputs side by side (each shows the wallpaper from its own corner),
# the physical pixel that holds the logical point, in the workspace's picture taken at the start
# (the points lie outside the program's window).
truth() { # X Y
  local shot="$work/truth-$1-$2.png" shown
  if [ "$scale" != 1 ] || [ "$outputs" != 1 ]; then
    png_pixel "$work/workspace.png" $(awk "BEGIN { printf \"%d %d\", $1 * $scale, $2 * $scale }")
    return
  fi
  "$kshot" area "$1" "$2" 1 1 "$shot"
  shown=$(png_pixel "$shot" 0 0)
  [ "$shown" = "$(coord "$1" "$2")" ] || fail "KWin shows $shown at ($1, $2), not the wallpaper's $(coord "$1" "$2")"
  echo "$shown"
}
# The program's windows, "x y width height" each, a line per window, from a KWin script whose
# output lands in KWin's log.
# (called in subshells: each call's mark is made of the clock, not of a counter)
program_windows() {
  local run_id
  run_id=$(date +%s%N)
  local js="$work/windows-$run_id.js" mark="tintaro-windows-$run_id"
  cat >"$js" <<JS
print("$mark: " + workspace.clientList().filter(c => c.resourceClass == "org.tintaro.Tintaro")
  .map(c => [c.frameGeometry.x, c.frameGeometry.y, c.frameGeometry.width, c.frameGeometry.height].join(" "))
  .join(";"));
JS
  gdbus call --session --dest org.kde.KWin --object-path /Scripting \
    --method org.kde.kwin.Scripting.loadScript "$js" "$mark" >/dev/null
  gdbus call --session --dest org.kde.KWin --object-path /Scripting \
    --method org.kde.kwin.Scripting.start >/dev/null
  gdbus call --session --dest org.kde.KWin --object-path /Scripting \
    --method org.kde.kwin.Scripting.unloadScript "$mark" >/dev/null
  local deadline=$((SECONDS + LIMIT))
  until grep -q "js: $mark: " "$TINTARO_KWIN_WORK/kwin.log"; do
    ((SECONDS < deadline)) || fail "KWin's script did not answer within ${LIMIT}s"
    sleep 0.05
  done
  sed -n "s/^js: $mark: //p" "$TINTARO_KWIN_WORK/kwin.log" | tr ';' '\n'
}

# The program in one folder for the whole run, so that one desktop file names it.
run="$work/program"
mkdir -m 700 "$run"
cp "$exe" "$run/tintaro"
ini="$run/tintaro.ini"
if [ "$register" = --desktop-file ]; then
  mkdir -p "$HOME/.local/share/applications"
  sed -E "s|^Exec=[^ ]*|Exec=$run/tintaro|" "$desktop_file" \
    >"$HOME/.local/share/applications/org.tintaro.Tintaro.desktop"
fi
# Every desktop file written before KWin reads them (it rereads its menu database at most every
# second or so): once it trusts kwin-shot, it has read the program's too.
$KWIN_REGISTER "$kdrive" X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input
$KWIN_REGISTER "$kshot" X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2
deadline=$((SECONDS + LIMIT))
until "$kshot" area 0 0 1 1 "$work/trusted.png" 2>/dev/null; do
  ((SECONDS < deadline)) ||
    fail "KWin does not answer kwin-shot, whose desktop file names its screenshot interface"
  sleep 0.1
done
scale=${KWIN_SCALE:-1} outputs=${KWIN_OUTPUTS:-1}
# The workspace once the wallpaper shows: every pixel of the coordinate picture has the high bit
# of its blue set (and the bare background has not), at each output's corner and middle alike;
# at a fractional scale the picture is filtered, and its edge pixels blend with the background.
deadline=$((SECONDS + LIMIT))
while :; do
  "$kshot" workspace "$work/workspace.png"
  read -r shot_w shot_h <<<"$(file "$work/workspace.png" | sed -E 's/.* ([0-9]+) x ([0-9]+),.*/\1 \2/')"
  shown=1
  for ((k = 0; k < outputs; k++)); do
    for xy in "$((k * shot_w / outputs + 1)) 1" "$(((2 * k + 1) * shot_w / outputs / 2)) $((shot_h / 2))"; do
      ((0x$(png_pixel "$work/workspace.png" $xy | cut -c5-6) >= 0x80)) || shown=0
    done
  done
  ((shown)) && break
  ((SECONDS < deadline)) || fail "the wallpaper did not show within ${LIMIT}s"
  sleep 0.1
done
# The screen in logical units (the pointer's, the windows'); the workspace picture is in
# physical pixels, the output's scale times as many.
read -r screen_w screen_h <<<"$(awk "BEGIN { printf \"%d %d\", $shot_w / $scale + 0.5, $shot_h / $scale + 0.5 }")"
start_pick() { # OPTIONS...
  printf '[Colors]\nMain=ABCDEF\n' >"$ini"
  # Under the leak checker, traced through the system libraries without frame pointers, so that
  # the suppressions can name Qt's wayland plugin.
  local traced=()
  if [ -n "${LSAN_OPTIONS:-}" ]; then
    traced=(ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0")
  fi
  env -u QT_QPA_PLATFORM TINTARO_TEST_EVENTS=1 TINTARO_PRINT_FIRST_PAINT=1 "${traced[@]}" \
    "$run/tintaro" --pick "$@" >"$run/stdout" 2>"$run/stderr" &
  pid=$!
  pids+=("$pid")
}
# The frozen screenshot: a window of the program covering the whole screen, with the keyboard's
# focus and the pointer's enter; main_rect is the program's other window, if any.
wait_frozen() {
  session_kind=frozen
  session_ready 1
  local windows
  windows=$(program_windows)
  grep -qx "0 0 $screen_w $screen_h" <<<"$windows" ||
    fail "no full-screen frozen window: $(tr '\n' ' ' <<<"$windows") $(cat "$run/stderr")"
  main_rect=$(grep -vx "0 0 $screen_w $screen_h" <<<"$windows" | head -1 || true)
}
# A live session: the overlay holds the keyboard and has the pointer's enter, the program's
# window is up, and no full-screen window came (the frozen way would show one); every window seen
# is kept in live-windows.
wait_live() {
  session_kind=live
  session_ready 1
  main_rect=
  local deadline=$((SECONDS + LIMIT))
  local windows
  while :; do
    kill -0 "$pid" 2>/dev/null || fail "--pick ended before the session showed: $(cat "$run/stderr")"
    windows=$(program_windows)
    printf '%s\n' "$windows" >>"$work/live-windows"
    main_rect=$(grep -vx "0 0 $screen_w $screen_h" <<<"$windows" | head -1 || true)
    [ -n "$main_rect" ] && break
    ((SECONDS < deadline)) || fail "the program's window did not show: $(cat "$run/stderr")"
    sleep 0.05
  done
  # No window as large as an output, and no frozen window's focus: the frozen way shows one on each.
  ! awk -v w=$((screen_w / outputs)) -v h="$screen_h" '$3 >= w && $4 >= h { found = 1 }
      END { exit !found }' "$work/live-windows" ||
    fail "a full-screen window showed: the session is not live ($(cat "$run/stderr"))"
  ! grep -q '^tintaro-event: frozen-' "$run/stderr" ||
    fail "a frozen window showed: the session is not live ($(cat "$run/stderr"))"
}
# Where KWin trusts the program the session is live, else frozen through the portal.
wait_session() {
  if [ "$register" = --desktop-file ]; then wait_live; else wait_frozen; fi
}
outside_main() { # X Y
  local x y w h
  [ -n "$main_rect" ] || return 0
  read -r x y w h <<<"$main_rect"
  if (($1 >= x && $1 < x + w && $2 >= y && $2 < y + h)); then
    fail "the point ($1, $2) lies on the program's window ($main_rect)"
  fi
}
keep() { # CASE-NAME X Y: Return ends the session; the printed and stored colour is KWin's there
  local want
  want=$(truth "$2" "$3")
  ended 0
  [ "$(cat "$run/stdout")" = "$(hex_text "$want")" ] ||
    fail "$1 at ($2, $3) printed '$(cat "$run/stdout")', not '$(hex_text "$want")'"
  [ "$(setting Main)" = "$want" ] || fail "$1 at ($2, $3): the settings hold $(setting Main), not $want"
  note "$1 at ($2, $3): $want kept"
}

points=("137 211" "$((screen_w - 1)) $((screen_h - 1))" "1350 150")
before=$(screenshot_files)
case "$case" in
pixels)
  # At a fractional scale, points whose pixels start between two physical pixels too; with
  # outputs side by side, the last column of the first and the first of the second. KWin tells
  # its clients the pointer in whole logical units (it rounds its own position), so the points
  # are whole.
  pick_points=("${points[@]}")
  [ "$scale" = 1 ] || pick_points+=("101 103" "257 131")
  [ "$outputs" = 1 ] || pick_points+=("$((screen_w / outputs - 1)) 500" "$((screen_w / outputs)) 300")
  for P in "${pick_points[@]}"; do
    read -r px py <<<"$P"
    drive pointer 20 $((screen_h / 2))
    start_pick --format hex
    wait_session
    outside_main $px $py
    keys_at "$px $py" $KEY_ENTER
    keep Return $px $py
  done
  read -r ax ay <<<"${points[0]}"
  read -r bx by <<<"${points[2]}"
  wa=$(truth $ax $ay) wb=$(truth $bx $by)
  drive pointer 20 $((screen_h / 2)) # the portal draws the cursor into its screenshot
  start_pick
  wait_session
  keys_at "$ax $ay" $KEY_SQUARE "$bx $by" $KEY_SQUARE
  session_key $KEY_ESC
  ended 1
  [ ! -s "$run/stdout" ] || fail "Escape printed '$(cat "$run/stdout")'"
  [ "$(setting Main)" = ABCDEF ] || fail "Escape after ²: the settings hold $(setting Main), not ABCDEF"
  palette=$(setting Palette)
  [ "${palette:0:14}" = "$wa,$wb," ] || fail "² twice: the palette is '$palette', not '$wa,$wb,...'"
  note "$outputs output(s) at scale $scale: ² stores the colour under the pointer, Escape gives back ABCDEF"
  # Live, a square's mean: --sample 5, then keypad + on the overlay makes it 7 x 7; Return
  # prints the mean in linear light (tests/support/picture.py's) of KWin's own 49 pixels
  # around the pointer's, across column 1280 where the wallpaper's red falls from 255 to 0.
  if [ "$register" = --desktop-file ] && [ "$scale" = 1 ] && [ "$outputs" = 1 ]; then
    sx=1280 sy=150
    "$kshot" area $((sx - 3)) $((sy - 3)) 7 7 "$work/square.png"
    want=$(png_pixel "$work/square.png" 3 3 7)
    [ "$want" != "$(truth $sx $sy)" ] || fail "the square's mean is its pixel: the check shows nothing"
    drive pointer 20 $((screen_h / 2))
    start_pick --format hex --sample 5
    wait_session
    outside_main $sx $sy
    drive pointer $sx $sy
    grow_to_7_and_keep "$want" "($sx, $sy)"
    note "7 x 7 at ($sx, $sy), live: the mean of KWin's pixels, $want, kept"
  fi
  ;;
parked)
  for P in "${points[0]}" "${points[2]}"; do
    read -r px py <<<"$P"
    drive pointer $px $py
    start_pick --format hex
    wait_session
    outside_main $px $py
    session_key $KEY_ENTER
    keep "Return without moving, pointer parked" $px $py
  done
  ;;
cursor)
  read -r px py <<<"${points[0]}"
  drive pointer $px $py
  start_pick --format hex
  wait_session
  # The hand goes away and rests there a moment (the user's gesture, not a wait for the
  # program), then comes back and presses Return.
  drive pointer $((px + 60)) $((py + 40))
  sleep 0.2
  drive pointer $px $py
  session_key $KEY_ENTER
  keep "Return where the cursor was at the start" $px $py
  ;;
copy)
  # --pick --copy ten times in a row, as a user copies one colour after another into an X11
  # program: after each, a Wayland and an X11 program paste the colour printed, each run's own
  # (a keeper left from the run before holds another, and ends once the new one holds it).
  for tool in wl-paste wl-copy xclip xmessage xdotool; do
    command -v $tool >/dev/null || fail "$tool is missing"
  done
  [ -n "${DISPLAY:-}" ] || fail "no Xwayland: run under scripts/with-kwin --xwayland"
  export TINTARO_KEEPER_LOG="$work/keeper.log"
  # The processes that run the program's copy: the keepers, once the program has ended.
  keepers() { pgrep -f "^$run/tintaro " || true; }
  # The X11 window the user works in, activated before each pick: KWin gives it the keyboard
  # back when Tintaro ends.
  xmessage -geometry 320x80+1100+800 "an X11 window" 2>/dev/null &
  pids+=("$!")
  deadline=$((SECONDS + LIMIT))
  until xwindow=$(xdotool search --onlyvisible --limit 1 --class Xmessage 2>/dev/null); do
    ((SECONDS < deadline)) || fail "the X11 window did not show"
    sleep 0.05
  done
  read -r px py <<<"${points[0]}"
  previous=""
  for n in $(seq 10); do
    px=$((px + 7)) py=$((py + 5))
    timeout "$LIMIT" xdotool windowactivate --sync "$xwindow" || fail "copy $n: KWin did not activate the X11 window"
    drive pointer $px $py
    start_pick --copy --format css-hex
    wait_session
    session_key $KEY_ENTER
    ended 0
    printed=$(cat "$run/stdout")
    [ -n "$printed" ] || fail "copy $n: nothing printed"
    # The keeper before this one ends once this one holds the clipboard.
    deadline=$((SECONDS + LIMIT))
    until [ "$(keepers | wc -l)" = 1 ]; do
      ((SECONDS < deadline)) ||
        fail "copy $n: $(keepers | wc -l) keepers, not one; they said: $(tail -4 "$TINTARO_KEEPER_LOG")"
      sleep 0.05
    done
    keeper=$(keepers)
    [ "$(cat "/proc/$keeper/comm")" = tintaro-keeper ] || fail "copy $n: the keeper is named '$(cat "/proc/$keeper/comm")'"
    pasted=$(timeout "$LIMIT" wl-paste --no-newline 2>&1 || true)
    [ "$pasted" = "$printed" ] ||
      fail "copy $n: wl-paste pasted '$pasted', not '$printed': $(cat "$run/stderr"); the keepers said: $(tail -4 "$TINTARO_KEEPER_LOG")"
    # KWin gives X11 programs the clipboard while one of theirs is active: the one the user went
    # back to once Tintaro ended.
    deadline=$((SECONDS + LIMIT))
    until [ "$(xdotool getactivewindow 2>/dev/null)" = "$xwindow" ]; do
      ((SECONDS < deadline)) || fail "copy $n: KWin did not give the X11 window back its focus"
      sleep 0.05
    done
    pasted=$(timeout "$LIMIT" xclip -o -selection clipboard 2>&1 || true)
    [ "$pasted" = "$printed" ] ||
      fail "copy $n: xclip pasted '$pasted', not '$printed'; the keepers said: $(tail -4 "$TINTARO_KEEPER_LOG")"
    if [ -n "$previous" ]; then
      said=$(keeper_said "$previous" | tail -1)
      [ "$said" = "fin : un autre programme a mis son texte dans le presse-papier" ] ||
        fail "copy $n: the keeper before said '$said' last"
    fi
    [ "$(keeper_said "$keeper" | sed -n 2p)" = "presse-papier gardé (data-control)" ] ||
      fail "copy $n: the keeper said $(keeper_said "$keeper")"
    previous=$keeper
  done
  note "--pick --copy ten times: each colour pasted by Wayland and X11 programs, one keeper each time"
  wl-copy --clear
  deadline=$((SECONDS + LIMIT))
  while [ -n "$(keepers)" ]; do
    ((SECONDS < deadline)) || fail "the keeper still runs once the clipboard was emptied"
    sleep 0.05
  done
  [ "$(keeper_said "$previous" | tail -1)" = "fin : un autre programme a vidé le presse-papier" ] ||
    fail "the last keeper said $(keeper_said "$previous")"
  note "the clipboard emptied: the last keeper ended, and said why"
  ;;
files)
  read -r px py <<<"${points[0]}"
  for key in $KEY_ENTER $KEY_ESC; do
    start_pick
    wait_frozen
    keys_at "$px $py" $key
    ended $([ $key = $KEY_ENTER ] && echo 0 || echo 1)
  done
  after=$(screenshot_files)
  [ "$after" = "$before" ] || fail "screenshot files left: $(comm -13 <(echo "$before") <(echo "$after") | tr '\n' ' ')"
  note "no screenshot file left in $HOME"
  ;;
*) fail "unknown case $case" ;;
esac
# Where KWin trusts the program, the portal is never asked (it would leave its file).
if [ "$register" = --desktop-file ] && [ "$(screenshot_files)" != "$before" ]; then
  fail "the portal took the screenshot although KWin trusts the program"
fi
echo "pick-kde $case: ok"
