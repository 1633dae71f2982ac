#!/usr/bin/env bash
# Runs one whole-program scenario on its own headless KWin whose wallpaper is the coordinate
# picture of the output's size.
# Usage: run-kde.sh TINTARO WL-DRIVE KWIN-DRIVE KWIN-SHOT DESKTOP-FILE WIDTHxHEIGHT SCALE OUTPUTS
#        CASE [--desktop-file]
# WIDTHxHEIGHT is each output's size in logical units; its picture is SCALE times as large.
set -euo pipefail
exe=$1 drive=$2 kdrive=$3 kshot=$4 desktop_file=$5 mode=$6 scale=$7 outputs=$8
shift 8
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d "${TMPDIR:-/tmp}/tintaro-wallpaper.XXXXXX")
trap 'rm -rf "$dir"' EXIT
chmod 755 "$dir"
"$drive" coords-png "${mode%x*}" "${mode#*x}" "$dir/coords.png"
# The programs copied where KWin's user can read them: KWin knows each by its path.
install -m 755 "$exe" "$dir/tintaro"
install -m 755 "$kdrive" "$dir/kwin-drive"
install -m 755 "$kshot" "$dir/kwin-shot"
install -m 644 "$desktop_file" "$dir/tintaro.desktop"
# The scenario's scripts too, in the tree's layout: the source tree may lie in a folder closed
# to KWin's user.
mkdir -p "$dir/kde" "$dir/wayland" "$dir/gnome" "$dir/support"
install -m 644 "$here/pick-kde.sh" "$dir/kde/"
install -m 644 "$here/../wayland/program-lib.sh" "$dir/wayland/"
install -m 644 "$here/../gnome/desktop-lib.sh" "$dir/gnome/"
install -m 644 "$here/../support/picture.py" "$dir/support/"
# The copy case pastes into an X11 program as well, through KWin's own Xwayland.
xwayland=()
[ "$1" = copy ] && xwayland=(--xwayland)
status=0
"$here/../../scripts/with-kwin" --wallpaper "$dir/coords.png" --mode "$mode" --scale "$scale" --outputs "$outputs" "${xwayland[@]}" \
  bash "$dir/kde/pick-kde.sh" "$dir/tintaro" "$dir/kwin-drive" "$dir/kwin-shot" "$dir/tintaro.desktop" "$@" ||
  status=$?
exit "$status"
