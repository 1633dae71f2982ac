#!/usr/bin/env bash
# Runs one whole-program pick scenario on its own headless sway whose wallpaper is the
# coordinate picture of the output's physical size (the scenario may change it).
# Usage: run-pick.sh TINTARO WL-DRIVE SCENARIO WIDTHxHEIGHT SCALE [WITH-SWAY-OPTIONS...]
# (the mode in physical pixels, each output's with --outputs N; e.g. --xwayland for an X server
# in the session)
set -euo pipefail
exe=$1 drive=$2 scenario=$3 mode=$4 scale=$5
shift 5
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v jq >/dev/null; then
  echo "run-pick: jq is missing (scripts/install-deps test installs it): skipped" >&2
  exit 77
fi
dir=$(mktemp -d "${TMPDIR:-/tmp}/tintaro-wallpaper.XXXXXX")
trap 'rm -rf "$dir"' EXIT
"$drive" coords-png "${mode%x*}" "${mode#*x}" "$dir/coords.png"
status=0
"$here/../../scripts/with-sway" --wallpaper "$dir/coords.png" --mode "$mode" --scale "$scale" "$@" \
  bash "$here/$scenario" "$exe" "$drive" || status=$?
exit "$status"
