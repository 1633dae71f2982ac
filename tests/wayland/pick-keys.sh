#!/usr/bin/env bash
# The session's keys from the French virtual keyboard while another window (the sink) has the
# focus, on headless sway (scripts/with-sway --wallpaper COORDS --mode 1024x768): each key's
# effect in the saved settings, none of them reaching the sink, which gets the keys again the
# moment the session ends; and the program killed mid-session takes its overlay with it.
# Usage: pick-keys.sh TINTARO WL-DRIVE
exe=$1 drive=$2
source "$(dirname "$0")/program-lib.sh"

start_sink
move_window tintaro-sink 0 0
# Points away from both windows (the program's sits in the middle).
A="100 600" B="900 100" C="950 700"
cA=$(coord $A) cB=$(coord $B)
START=ABCDEF

# One case: a fresh program, a session from the pick button, the focus given to the sink, the
# keys sent at their points, each acted on before the next, the program closed; then the main colour and the palette's
# first slots as saved. The sink must have got none of the keys, and gets the probe after.
session_case() { # NAME WANT_MAIN WANT_PALETTE "X Y" KEY ["X Y" KEY]...
  local name=$1 want_main=$2 want_palette=$3
  shift 3
  start_program "[Colors]
Main=$START"
  check_outside_window "$A" "$B"
  click_pick
  focus tintaro-sink
  local before
  before=$(sink_keys)
  keys_at "$@"
  [ "$(sink_keys)" -eq "$before" ] || fail "$name: keys leaked to the focused window: $(tail -n +1 "$sink_log" | grep '^key' | tail -3 | tr '\n' ' ')"
  expect_probe_in_sink "$name: after the session"
  stop_program
  local main palette
  main=$(setting Main) palette=$(setting Palette)
  [ "$main" = "$want_main" ] || fail "$name: main colour $main, not $want_main"
  [ "${palette:0:${#want_palette}}" = "$want_palette" ] || fail "$name: palette '$palette', not '$want_palette...'"
  note "$name: ok"
}
EMPTY=000000
session_case "Escape goes back" $START $EMPTY "$A" $KEY_ESC
session_case "Return keeps" "$cA" $EMPTY "$A" $KEY_ENTER
session_case "keypad Enter keeps" "$cB" $EMPTY "$B" $KEY_KPENTER
session_case "Backspace keeps and stores" "$cA" "$cA," "$A" $KEY_BACKSPACE
session_case "Tab sets the colour to go back to" "$cA" $EMPTY "$A" $KEY_TAB "$B" $KEY_ESC
session_case "Space freezes the zone" "$cA" $EMPTY "$A" $KEY_SPACE "$B" $KEY_ENTER
session_case "² stores and goes on" $START "$cA,$cB," "$A" $KEY_SQUARE "$B" $KEY_SQUARE "$B" $KEY_ESC

# The key that ends the session held past its end (the session ends at the next tick): its
# release stays with the overlay and never reaches the window that gets the focus back; in the
# window's session and in `--pick`, whose program ends with the key still down.
sink_releases() { grep -c '^release ' "$sink_log" || true; }
held_case() { # NAME KEY WANT_STATUS: WANT_STATUS empty for the window's session
  local before
  start_program "[Colors]
Main=$START"
  if [ -z "$3" ]; then click_pick; fi
  focus tintaro-sink
  before=$(sink_releases)
  # Released once the session has ended on it, well within the overlay's second.
  local code before_key
  code=$(session_code "$2")
  before_key=$(events "pick-key $code")
  if [ -n "$3" ]; then session_ready 1; fi
  drive pointer $A
  drive key-down "$2"
  wait_event "pick-key $code" $((before_key + 1))
  drive key-up "$2"
  if [ -z "$3" ]; then
    wait_until "the overlay closed" eval '(($(events overlay-closed) >= $(events pick-start)))'
    stop_program
  else
    ended "$3"
  fi
  [ "$(sink_releases)" -eq "$before" ] ||
    fail "$1: the release reached the focused window: $(grep '^release' "$sink_log" | tail -1)"
  [ "$(setting Main)" = "$cA" ] || fail "$1: main colour $(setting Main), not $cA"
  expect_probe_in_sink "$1: after the session"
  note "$1: the release stayed with the overlay"
}
held_case "Return held past the end" "$KEY_ENTER" ""
held_case "keypad Enter held past the end" "$KEY_KPENTER" ""
program_args=(--pick)
held_case "--pick, Return held past the end" "$KEY_ENTER" 0
program_args=()

# Killed mid-session: while the session runs the overlay hides the cursor (a capture at the
# pointer reads the wallpaper only); once the program is killed the compositor drops the
# overlay, the cursor shows again and the sink gets the keys.
start_program "[Colors]
Main=$START"
click_pick
focus tintaro-sink
read -r cx cy <<<"$C"
wall_block() { # the 8x8 wallpaper block at the pointer, as capture prints it
  local y x row
  for ((y = cy - 2; y < cy + 6; y++)); do
    row=""
    for ((x = cx - 2; x < cx + 6; x++)); do row+="${row:+ }$(coord $x $y)"; done
    echo "$row"
  done
}
want=$(wall_block)
at_c() { drive capture-cursor $((cx - 2)) $((cy - 2)) 8 8; }
drive pointer $C
wait_until "killed: during the session the capture at the pointer is the bare wallpaper (no cursor)" \
  eval '[ "$(at_c)" = "$want" ]'
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
drive pointer $((cx + 1)) $cy
drive pointer $C
wait_until "killed: the cursor at the pointer after the kill (the overlay went)" \
  eval '[ "$(at_c)" != "$want" ]'
expect_probe_in_sink "killed: after the kill"
note "killed mid-session: the overlay went with it"
# The pointer device unplugged during the session (last: the seat has no pointer after it): the
# zone stays where the pointer was last, and the keys go on.
start_program "[Colors]
Main=$START"
click_pick
focus tintaro-sink
drive pointer $A
drive pointer $B
drive drop-pointer
session_key $KEY_ENTER
stop_program
[ "$(setting Main)" = "$cB" ] || fail "unplugged pointer: main colour $(setting Main), not $cB"
note "unplugged pointer: the zone stays where it was"

echo "pick-keys: ok"
