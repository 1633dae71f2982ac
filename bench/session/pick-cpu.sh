#!/usr/bin/env bash
# CPU of a live pick session: Tintaro started from a copy with fresh settings, a session
# started from its pick button, the pointer moved 20 times a second for SECONDS (10) seconds
# over most of the screen, then held still as long, then Return. Prints the percent of one core
# used by the program and by the display server (sway or Xvfb) over each phase ("moving",
# "still"), from /proc/PID/stat before and after.
# Usage: bench/session/pick-cpu.sh wayland|x11|kwin [TINTARO] [WL-DRIVE] [KWIN-DRIVE]
#   (defaults: build/tintaro, build/tests/wayland/wl-drive, build/tests/kde/kwin-drive)
# wayland runs on a private headless sway (scripts/with-sway, 1600 x 1000, the coordinate
# picture as wallpaper), driven by wl-drive; x11 on a private Xvfb driven by xdotool; kwin on a
# private headless KWin (scripts/with-kwin) that trusts the program (its menu entry installed),
# a `--pick` session driven by kwin-drive.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
seconds=${SECONDS_PICKED:-10}

ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
report() { # NAME APP_PID SERVER_PID COMMAND...: runs COMMAND and prints the CPU figures
  local name=$1 app=$2 server=$3 a0 s0 t0 a1 s1 t1
  shift 3
  a0=$(ticks "$app") s0=$(ticks "$server") t0=$(date +%s%N)
  "$@"
  a1=$(ticks "$app") s1=$(ticks "$server") t1=$(date +%s%N)
  kill -0 "$app" 2>/dev/null || { echo "pick-cpu: the program died during the session" >&2; exit 1; }
  awk -v a=$((a1 - a0)) -v s=$((s1 - s0)) -v hz="$(getconf CLK_TCK)" -v ns=$((t1 - t0)) \
      -v name="$name" 'BEGIN { k = 100 / hz / (ns / 1e9);
        printf "%s pick_cpu_pct program=%.1f server=%.1f seconds=%.1f\n", name, a * k, s * k, ns / 1e9 }'
}
# The tour's points: 20 a second, across most of the screen, never resting.
tour_point() { echo $((100 + ($1 * 37) % 1300)) $((80 + ($1 * 23) % 800)); }

case "${1:-}" in
wayland)
  exe=$(realpath "${2:-$root/build/tintaro}") drive=$(realpath "${3:-$root/build/tests/wayland/wl-drive}")
  dir=$(mktemp -d "${TMPDIR:-/tmp}/tintaro-pickcpu.XXXXXX")
  trap 'rm -rf "$dir"' EXIT
  "$drive" coords-png 1600 1000 "$dir/coords.png"
  status=0
  "$root/scripts/with-sway" --wallpaper "$dir/coords.png" --mode 1600x1000 \
    bash "$0" --inner-wayland "$exe" "$drive" || status=$?
  exit "$status"
  ;;
--inner-wayland)
  exe=$2 drive=$3
  source "$root/tests/wayland/program-lib.sh"
  # sway's pid is in its socket's name: sway-ipc.UID.PID.sock
  server=$(sed -E 's/.*sway-ipc\.[0-9]+\.([0-9]+)\.sock$/\1/' <<<"$SWAYSOCK")
  start_program "[Colors]
Main=ABCDEF"
  move_window org.tintaro.Tintaro 1100 600
  click_pick
  sleep 0.5
  moves=()
  for ((i = 0; i < seconds * 20; i++)); do moves+=(pointer $(tour_point $i) sleep 50); done
  report "wayland moving" "$pid" "$server" "$drive" "${moves[@]}"
  # Still: the pointer rests on the last point; nothing on the screen changes.
  report "wayland still" "$pid" "$server" "$drive" sleep $((seconds * 1000))
  [ -z "${PICK_CPU_SHOT:-}" ] || "$drive" shot 0 0 1600 1000 "$PICK_CPU_SHOT"
  # Return keeps the colour under the last point: proof that a session ran.
  "$drive" sleep 300 key "$KEY_ENTER" sleep 300
  stop_program
  last=$(coord $(tour_point $((seconds * 20 - 1))))
  [ "$(setting Main)" = "$last" ] ||
    fail "no live session ran (kept $(setting Main), not $last): these figures are not a session's"
  ;;
kwin)
  exe=$(realpath "${2:-$root/build/tintaro}") drive=$(realpath "${3:-$root/build/tests/wayland/wl-drive}")
  kdrive=$(realpath "${4:-$root/build/tests/kde/kwin-drive}")
  dir=$(mktemp -d "${TMPDIR:-/tmp}/tintaro-pickcpu.XXXXXX")
  trap 'rm -rf "$dir"' EXIT
  chmod 755 "$dir"
  "$drive" coords-png 1600 1000 "$dir/coords.png"
  # Where KWin's user reads them: KWin knows a program by its path.
  install -m 755 "$exe" "$dir/tintaro"
  install -m 755 "$kdrive" "$dir/kwin-drive"
  install -m 755 "$0" "$dir/pick-cpu.sh"
  status=0
  "$root/scripts/with-kwin" --wallpaper "$dir/coords.png" --mode 1600x1000 \
    bash "$dir/pick-cpu.sh" --inner-kwin "$dir/tintaro" "$dir/kwin-drive" || status=$?
  exit "$status"
  ;;
--inner-kwin)
  exe=$2 kdrive=$3
  run=$(mktemp -d)
  pid=""
  trap '[ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null || true; rm -rf "$run"' EXIT
  cp "$exe" "$run/tintaro"
  printf '[Colors]\nMain=ABCDEF\n' >"$run/tintaro.ini"
  $KWIN_REGISTER "$kdrive" X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input
  $KWIN_REGISTER "$run/tintaro" X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2
  server=$(pgrep -f "^$TINTARO_KWIN_WORK/kwin_wayland" | head -1)
  sleep 2 # KWin reads the menu entries
  moves=()
  for ((i = 0; i < seconds * 20; i++)); do moves+=(pointer $(tour_point $i) sleep 50); done
  # KWin alone first: the same tour draws the cursor.
  sleep 600 &
  idle=$!
  report "kwin without-session moving" "$idle" "$server" "$kdrive" "${moves[@]}"
  kill "$idle"
  "$kdrive" pointer 20 500 sleep 100
  env -u QT_QPA_PLATFORM "$run/tintaro" --pick --format hex >"$run/stdout" 2>"$run/stderr" &
  pid=$!
  sleep 2
  report "kwin moving" "$pid" "$server" "$kdrive" "${moves[@]}"
  report "kwin still" "$pid" "$server" sleep "$seconds"
  # Return beside the program's window (the tour crosses it) keeps the wallpaper's colour there.
  last="150 150"
  "$kdrive" pointer 149 150 sleep 150 pointer $last sleep 350 key 28 sleep 300
  for _ in $(seq 40); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  printf -v want '#%02X %02X %02X' $((${last% *} & 255)) $((${last#* } & 255)) \
    $((0x80 | (${last% *} >> 8) | ((${last#* } >> 8) << 3)))
  [ "$(cat "$run/stdout")" = "$want" ] ||
    { echo "pick-cpu: no live session ran (printed '$(cat "$run/stdout")', not '$want'): $(cat "$run/stderr")" >&2; exit 1; }
  ;;
x11)
  exe=$(realpath "${2:-$root/build/tintaro}")
  exec "$root/scripts/with-xvfb" bash "$0" --inner-x11 "$exe"
  ;;
--inner-x11)
  exe=$2
  command -v xdotool >/dev/null || { echo "pick-cpu: xdotool missing" >&2; exit 77; }
  run=$(mktemp -d "${TMPDIR:-/tmp}/tintaro-pickcpu.XXXXXX")
  pid=""
  trap '[ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null || true; rm -rf "$run"' EXIT
  cp "$exe" "$run/tintaro"
  printf '[Colors]\nMain=ABCDEF\n' >"$run/tintaro.ini"
  xsetroot -solid '#3366CC'
  # The X server is with-xvfb's other child.
  server=$(pgrep -P "$PPID" -x Xvfb | head -1)
  "$run/tintaro" 2>"$run/stderr" &
  pid=$!
  wid=""
  for _ in $(seq 200); do
    wid=$(xdotool search --onlyvisible --class '^tintaro$' 2>/dev/null | head -1) && [ -n "$wid" ] && break
    sleep 0.05
  done
  [ -n "$wid" ] || { echo "pick-cpu: no window" >&2; exit 1; }
  sleep 0.3
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  xdotool mousemove $((X + 32 * WIDTH / 588)) $((Y + 47 * HEIGHT / 468)) click 1
  sleep 0.5
  moves=()
  for ((i = 0; i < seconds * 20; i++)); do moves+=(mousemove $(tour_point $i) sleep 0.05); done
  report "x11 moving" "$pid" "$server" xdotool "${moves[@]}"
  report "x11 still" "$pid" "$server" sleep "$seconds"
  xdotool key Return
  sleep 0.3
  kill -TERM "$pid"
  wait "$pid" || true
  grep -q '^Main=3366CC' "$run/tintaro.ini" ||
    { echo "pick-cpu: no session ran: these figures are not a session's" >&2; exit 1; }
  ;;
*)
  echo "usage: pick-cpu.sh wayland|x11|kwin [TINTARO] [WL-DRIVE] [KWIN-DRIVE]" >&2
  exit 2
  ;;
esac
