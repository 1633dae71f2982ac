# shellcheck shell=bash
# Helpers for the whole-program scenarios on a real desktop (GNOME Shell or KWin), sourced after
# tests/wayland/program-lib.sh: reading a PNG's pixel, waiting for the frozen window, and the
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
