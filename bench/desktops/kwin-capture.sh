#!/usr/bin/env bash
# The time of one capture through KWin's own screenshot interface (CaptureArea of the pick
# zone, as a live magnifier would read it at each tick, and CaptureWorkspace, as the frozen
# screen does), with Tintaro's client (tests/kde/kwin-shot), on a private headless KWin
# (scripts/with-kwin, 1600 x 1000, software rendering). N captures one after the other per
# size; prints the median and the worst, in ms, from the call to the picture in hand.
# Usage: bench/desktops/kwin-capture.sh [KWIN-SHOT] [N]   (default build/tests/kde/kwin-shot, 50)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
shot=${1:-$root/build/tests/kde/kwin-shot}
n=${2:-50}
if [ "${3:-}" != --inside ]; then
  dir=$(mktemp -d "${TMPDIR:-/tmp}/tintaro-bench.XXXXXX")
  trap 'rm -rf "$dir"' EXIT
  chmod 755 "$dir"
  install -m 755 "$shot" "$dir/kwin-shot"
  install -m 755 "$0" "$dir/kwin-capture.sh"
  status=0
  "$root/scripts/with-kwin" --mode 1600x1000 bash "$dir/kwin-capture.sh" "$dir/kwin-shot" "$n" \
    --inside || status=$?
  exit "$status"
fi
$KWIN_REGISTER "$shot" X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2
for _ in $(seq 50); do "$shot" area 0 0 1 1 /dev/null 2>/dev/null && break; sleep 0.2; done
stats() { # NAME: the times on standard input
  sort -n | awk -v name="$1" '{ t[NR] = $1 } END {
    printf "%s median=%.1f ms worst=%.1f ms n=%d\n", name, t[int((NR + 1) / 2)], t[NR], NR }'
}
# KWin's own CPU time (ms) so far, from its process found through the bus.
kwin_pid=$(gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
  --method org.freedesktop.DBus.GetConnectionUnixProcessID org.kde.KWin | sed -E 's/.*uint32 ([0-9]+).*/\1/')
cpu_ms() { sed 's/^.*) //' "/proc/$1/stat" | awk -v hz="$(getconf CLK_TCK)" '{ print ($12 + $13) * 1000 / hz }'; }
# The zone as 15 x 13 and 29 x 25 pixels around a point, as each tick would read it.
k0=$(cpu_ms "$kwin_pid")
"$shot" time 793 493 15 13 "$n" | stats "kwin_capture_area_15x13"
k1=$(cpu_ms "$kwin_pid")
awk -v a="$k0" -v b="$k1" -v n="$n" 'BEGIN { printf "kwin_cpu_per_capture_15x13 %.1f ms\n", (b - a) / n }'
"$shot" time 786 487 29 25 "$n" | stats "kwin_capture_area_29x25"
"$shot" time 0 0 1600 1000 "$((n / 5 > 0 ? n / 5 : 1))" | stats "kwin_capture_area_1600x1000"
