#!/usr/bin/env bash
# Runs one whole-program scenario on its own headless GNOME Shell whose wallpaper is the
# coordinate picture of the monitor's physical size.
# Usage: run-gnome.sh TINTARO WL-DRIVE SCENARIO WIDTHxHEIGHT SCALE [SCENARIO-OPTIONS...]
set -euo pipefail
exe=$1 drive=$2 scenario=$3 mode=$4 scale=$5
shift 5
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d "${TMPDIR:-/tmp}/tintaro-wallpaper.XXXXXX")
trap 'rm -rf "$dir"' EXIT
chmod 755 "$dir"
"$drive" coords-png "${mode%x*}" "${mode#*x}" "$dir/coords.png"
# The program and its helper copied where the shell's user can read them.
install -m 755 "$exe" "$dir/tintaro"
install -m 755 "$drive" "$dir/wl-drive"
# The scenario's scripts too, in the tree's layout: the source tree may lie in a folder closed
# to the shell's user.
mkdir -p "$dir/gnome" "$dir/wayland" "$dir/support"
install -m 644 "$here/$scenario" "$here/desktop-lib.sh" "$dir/gnome/"
install -m 644 "$here/../support/picture.py" "$dir/support/"
install -m 644 "$here/../wayland/program-lib.sh" "$dir/wayland/"
status=0
"$here/../../scripts/with-gnome-shell" --wallpaper "$dir/coords.png" --mode "$mode" --scale "$scale" \
  bash "$dir/gnome/$scenario" "$dir/tintaro" "$dir/wl-drive" "$scale" "$@" || status=$?
exit "$status"
