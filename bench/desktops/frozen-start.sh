#!/usr/bin/env bash
# Pick press to frozen window on real desktops: Tintaro's pick button clicked, until the frozen
# screen's first full-screen picture is committed to the compositor (which shows it at its next
# frame). Both instants come from the program's own Wayland log (WAYLAND_DEBUG=1, one clock):
# the pointer's button event on the main window, then the commit that follows the first
# 1600 x 1000 buffer. On a private headless GNOME Shell (the GNOME portal) and a private
# headless KWin, through the KDE portal and through KWin's own screenshot interface (Tintaro's
# desktop file installed). N sessions each, ended with Escape; prints the median and the worst.
# Usage: bench/desktops/frozen-start.sh [TINTARO] [N]   (default build/tintaro, 7)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

if [ "${1:-}" != --inside ]; then
  exe=${1:-$root/build/tintaro}
  n=${2:-7}
  dir=$(mktemp -d "${TMPDIR:-/tmp}/tintaro-bench.XXXXXX")
  trap 'rm -rf "$dir"' EXIT
  chmod 755 "$dir"
  install -m 755 "$exe" "$dir/tintaro"
  install -m 755 "$0" "$dir/frozen-start.sh"
  install -m 755 "$root/build/tests/kde/kwin-drive" "$dir/kwin-drive"
  install -m 644 "$root/build/packaging/org.tintaro.Tintaro.desktop" "$dir/tintaro.desktop"
  "$root/build/tests/wayland/wl-drive" coords-png 1600 1000 "$dir/coords.png"
  "$root/scripts/with-gnome-shell" --wallpaper "$dir/coords.png" --mode 1600x1000 \
    bash "$dir/frozen-start.sh" --inside gnome "$dir" "$n" 2>/dev/null | grep '^frozen_start'
  for way in portal kwin; do
    "$root/scripts/with-kwin" --wallpaper "$dir/coords.png" --mode 1600x1000 \
      bash "$dir/frozen-start.sh" --inside "kde-$way" "$dir" "$n" 2>/dev/null | grep '^frozen_start'
  done
  exit 0
fi

desktop=$2 dir=$3 n=$4
work=$(mktemp -d "${TMPDIR:-/tmp}/tintaro-frozen.XXXXXX")
trap 'kill -KILL "${pid:-0}" 2>/dev/null || true; rm -rf "$work"' EXIT
chmod 700 "$work"
cp "$dir/tintaro" "$work/tintaro"
printf '[Colors]\nMain=ABCDEF\n' >"$work/tintaro.ini"

case $desktop in
gnome)
  input() { /usr/bin/python3 "$GNOME_INPUT" "$@"; }
  windows() {
    gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
      --method org.gnome.Shell.Eval 'global.get_window_actors().map(a => a.meta_window).filter(w =>
      w.get_wm_class() === "org.tintaro.Tintaro").map(w => { const r = w.get_frame_rect();
      return [r.x, r.y, r.width, r.height].join(" "); }).join(";")' |
      sed -E "s/^\(true, '\"?([^\"]*)\"?'\)$/\1/" | tr ';' '\n'
  }
  ;;
kde-*)
  mkdir -p "$HOME/.local/share/applications"
  if [ "$desktop" = kde-kwin ]; then
    sed -E "s|^Exec=[^ ]*|Exec=$work/tintaro|" "$dir/tintaro.desktop" \
      >"$HOME/.local/share/applications/org.tintaro.Tintaro.desktop"
  fi
  $KWIN_REGISTER "$dir/kwin-drive" X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input
  sleep 2 # KWin rereads its menu database
  input() { "$dir/kwin-drive" "$@"; }
  windows() { # (in subshells: a mark made of the clock)
    local runs
    runs=$(date +%s%N)
    local js="$work/w$runs.js" mark="tintaro-bench-$runs"
    echo "print(\"$mark: \" + workspace.clientList().filter(c => c.resourceClass == \"org.tintaro.Tintaro\").map(c => [c.frameGeometry.x, c.frameGeometry.y, c.frameGeometry.width, c.frameGeometry.height].join(\" \")).join(\";\"));" >"$js"
    gdbus call --session --dest org.kde.KWin --object-path /Scripting \
      --method org.kde.kwin.Scripting.loadScript "$js" "$mark" >/dev/null
    gdbus call --session --dest org.kde.KWin --object-path /Scripting \
      --method org.kde.kwin.Scripting.start >/dev/null
    gdbus call --session --dest org.kde.KWin --object-path /Scripting \
      --method org.kde.kwin.Scripting.unloadScript "$mark" >/dev/null
    sleep 0.1
    sed -n "s/^js: $mark: //p" "$TINTARO_KWIN_WORK/kwin.log" | tr ';' '\n'
  }
  ;;
esac

WAYLAND_DEBUG=1 "$work/tintaro" >"$work/stdout" 2>"$work/log" &
pid=$!
main=""
for _ in $(seq 100); do
  main=$(windows | head -1)
  [ -n "$main" ] && break
  sleep 0.1
done
[ -n "$main" ] || { echo "frozen-start: no window" >&2; exit 1; }
sleep 1
read -r x y w h <<<"$main"
bx=$((x + 32 * w / 588)) by=$((y + 47 * h / 468))
input pointer $((bx - 1)) "$by"
for _ in $(seq "$n"); do
  input pointer "$bx" "$by" sleep 200 click
  for _ in $(seq 100); do windows | grep -qx "0 0 1600 1000" && break; sleep 0.1; done
  sleep 0.5
  input key 1 sleep 300
  for _ in $(seq 100); do windows | grep -qx "0 0 1600 1000" || break; sleep 0.1; done
  sleep 0.5
done
kill -TERM "$pid"
wait "$pid" || true
# Each button press, then the commit after the next full-screen buffer.
awk -v name="$desktop" '
  function ms(line) { match(line, /^\[ *[0-9.]+\]/); return substr(line, 2, RLENGTH - 2) + 0 }
  /wl_pointer@[0-9]+\.button\(.*, 272, 1\)/ { if (!waiting) { t0 = ms($0); waiting = 1; buffer = 0 } }
  waiting && /create_buffer\(.*, 1600, 1000, / { buffer = 1 }
  waiting && buffer && /wl_surface@[0-9]+\.commit\(\)/ { d[++k] = ms($0) - t0; waiting = 0 }
  END {
    if (!k) { print "frozen-start: no frozen window seen for " name > "/dev/stderr"; exit 1 }
    for (i = 1; i <= k; i++) for (j = i + 1; j <= k; j++) if (d[j] < d[i]) { t = d[i]; d[i] = d[j]; d[j] = t }
    printf "frozen_start_%s median=%.0f ms worst=%.0f ms n=%d\n", name, d[int((k + 1) / 2)], d[k], k
  }' "$work/log"
