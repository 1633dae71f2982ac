#!/usr/bin/env bash
# `tintaro --pick` natively on headless sway (scripts/with-sway --wallpaper COORDS --mode
# 1024x768): the session starts at once on the live overlay; Return prints the colour under the
# pointer in the form asked for and exits 0, also with the pointer parked on the colour before the
# start and never moved; Escape prints nothing and exits 1; the compositor gone during the session
# ends it with status 3.
# Usage: pick-cli.sh TINTARO WL-DRIVE
exe=$1 drive=$2
source "$(dirname "$0")/program-lib.sh"
P="100 650"
read -r px py <<<"$P"

# Each form: the copy text of the pixel under the pointer, and a newline.
for c in "hex:#$(coord $px $py | sed -E 's/(..)(..)(..)/\1 \2 \3/')" \
         "rgb:$((px & 255)),$((py & 255)),$((0x80 | (px >> 8) | ((py >> 8) << 3)))"; do
  form=${c%%:*} want=${c#*:}
  program_args=(--pick --format "$form")
  start_program "[Colors]
Main=ABCDEF"
  check_outside_window "$P"
  press_when_ready "$KEY_ENTER"
  ended 0
  [ "$(cat "$run/stdout")" = "$want" ] || fail "--format $form printed '$(cat "$run/stdout")', not '$want'"
  [ "$(setting Main)" = "$(coord $px $py)" ] || fail "--format $form: the settings hold $(setting Main)"
  note "--pick --format $form: ok"
done

# The shortcut's flow: the pointer already on the colour, then the shortcut, then Return with no
# move: the overlay's enter alone says where the pointer is.
drive pointer $P
program_args=(--pick --format hex)
launch_program "[Colors]
Main=ABCDEF"
session_ready 1
session_key "$KEY_ENTER"
ended 0
[ "$(setting Main)" = "$(coord $px $py)" ] || fail "shortcut, no move: the settings hold $(setting Main), not $(coord $px $py)"
note "--pick with the pointer parked on the colour, Return without a move: ok"

program_args=(--pick)
start_program "[Colors]
Main=ABCDEF"
press_when_ready "$KEY_ESC"
ended 1
[ ! -s "$run/stdout" ] || fail "Escape printed '$(cat "$run/stdout")'"
note "--pick with Escape: nothing printed, status 1"

# Last, as it ends the desktop: the compositor goes away during --pick. Nothing is printed, the
# status is 3 and the line French, and the colour the session showed is not stored.
program_args=(--pick)
start_program "[Colors]
Main=ABCDEF"
session_ready 1
drive pointer $P
swaymsg exit >/dev/null 2>&1 || true
ended 3
[ ! -s "$run/stdout" ] || fail "compositor gone: printed '$(cat "$run/stdout")'"
grep -q "^Tintaro : " "$run/stderr" || fail "compositor gone: no French line: $(cat "$run/stderr")"
! grep -q "Wayland connection" "$run/stderr" || fail "compositor gone: Qt's English line shown"
[ "$(setting Main)" = ABCDEF ] || fail "compositor gone: the settings hold $(setting Main)"
note "--pick with the compositor gone: nothing printed, status 3, said in French"
echo "pick-cli: ok"
