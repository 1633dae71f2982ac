# shellcheck shell=bash
# Helpers for the whole-program scenarios on a real desktop (GNOME Shell or KWin), sourced after
# tests/wayland/program-lib.sh: reading a PNG's pixel, the 7 x 7 square kept, and the
# screenshot files a portal may leave in the home folder.

# The colour (RRGGBB) of pixel (X, Y) of a PNG; with N, the linear-light mean of the N x N
# square centred on it.
png_pixel() { # FILE X Y [N]
  /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/../support/picture.py" "$@"
}
# The screenshot files the desktop's portal writes (GNOME in the home folder, KDE in Pictures).
screenshot_files() {
  find "$HOME" -maxdepth 2 \( -name 'Screenshot*.png' -o -name 'Screenshot_*.png' \) -type f 2>/dev/null | sort
}
# "#RR GG BB", the hex copy text of RRGGBB.
hex_text() { echo "#$1" | sed -E 's/#(..)(..)(..)/#\1 \2 \3/'; }
# In a session started with --sample 5, keypad + grows the square to 7 x 7, and Return keeps it:
# the program must print WANT (RRGGBB, the test's own mean) and keep 7 as the option. WHERE
# names the square in the failure.
grow_to_7_and_keep() { # WANT WHERE
  drive key 78 # keypad +
  wait_event "pick-sample 7" 1
  session_key $KEY_ENTER
  ended 0
  [ "$(cat "$run/stdout")" = "$(hex_text "$1")" ] ||
    fail "Return on a 7 x 7 square at $2 printed '$(cat "$run/stdout")', not '$(hex_text "$1")'"
  [ "$(setting Sample)" = 7 ] || fail "the size reached is not the option: Sample=$(setting Sample)"
}
