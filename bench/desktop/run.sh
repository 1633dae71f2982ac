#!/usr/bin/env bash
# Desktop benchmark: Tintaro side by side with a peer picker (gpick), each on its own private
# Xvfb with a fresh HOME, in the same run.
# Usage: bench/desktop/run.sh [TINTARO_BINARY]   (default: build-bench/tintaro)
# Prints one line per figure: NAME tintaro=… peer=… ratio=… (ratio = Tintaro / peer).
#   startup_ms    launch to the main window's map (xwininfo polled every 5 ms), median of 7
#                 runs after a warm-up, the two programs' runs interleaved
#   paint_ms      Tintaro only: launch to its first paint (its own timestamp)
#   rss_kib, hwm_kib   VmRSS and VmHWM two seconds after the window shows
#   idle_cpu_pct  10 s untouched, the pointer resting on the window, focus on it
#   pick_cpu_pct  10 s of a pick session with the pointer moved 20 times a second
# CPU figures are percent of one core, the program plus its X server.
# Environment: DESK_RUNS (7), DESK_SECONDS (10).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
tintaro=$(realpath "${1:-$root/build-bench/tintaro}")
runs=${DESK_RUNS:-7}
seconds=${DESK_SECONDS:-10}

"$root/scripts/install-deps" desk
[ -x "$tintaro" ] || { echo "deskbench: $tintaro is not built" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tintaro-deskbench.XXXXXX")
: >"$work/pids"
xvfb_pids=()
cleanup() {
  local pid
  # Programs first (their pids from every launch), then the X servers.
  while read -r pid; do
    kill "$pid" 2>/dev/null || true
  done <"$work/pids"
  sleep 0.2
  while read -r pid; do
    kill -9 "$pid" 2>/dev/null || true
  done <"$work/pids"
  for pid in "${xvfb_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

# Tintaro keeps its settings beside a writable, not installed executable: run a copy in a
# folder of its own so every run starts without settings and the build folder stays clean.
mkdir -p "$work/tintaro-bin"
cp "$tintaro" "$work/tintaro-bin/tintaro"
tintaro_exe=$work/tintaro-bin/tintaro
tintaro_ini=$work/tintaro-bin/tintaro.ini

mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
unset QT_QPA_PLATFORM

# start_xvfb NAME: a private server; sets display_NAME.
start_xvfb() {
  local name=$1 display=""
  mkfifo "$work/$name.displayfd"
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -noreset -nolisten tcp \
    3>"$work/$name.displayfd" >"$work/$name.xvfb.log" 2>&1 &
  xvfb_pids+=($!)
  printf -v "xvfb_pid_$name" %s $!
  read -r -t 20 display <"$work/$name.displayfd" || true
  if [ -z "$display" ]; then
    echo "deskbench: Xvfb did not start:" >&2
    cat "$work/$name.xvfb.log" >&2
    exit 2
  fi
  printf -v "display_$name" %s ":$display"
  # The same plain background on both, so the magnifiers show a picture, not black.
  DISPLAY=:$display xsetroot -solid '#3366CC'
}
start_xvfb tintaro
start_xvfb peer

# cpu_ticks PID: utime + stime in clock ticks (the fields after the command's name).
cpu_ticks() {
  sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'
}
status_kib() { awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/status"; }
now_ns() { date +%s%N; }
hz=$(getconf CLK_TCK)

# cpu_percent APP_PID XVFB_PID COMMAND...: percent of one core the program and its server
# used while COMMAND ran, written to $work/cpu as "TOTAL PROGRAM SERVER".
cpu_percent() {
  local app=$1 xvfb=$2 a0 x0 t0 a1 x1 t1 child
  shift 2
  a0=$(cpu_ticks "$app") x0=$(cpu_ticks "$xvfb") t0=$(now_ns)
  # In the background, so a signal reaches the cleanup at once rather than after 10 s.
  "$@" &
  child=$!
  echo "$child" >>"$work/pids"
  wait "$child"
  a1=$(cpu_ticks "$app") x1=$(cpu_ticks "$xvfb") t1=$(now_ns)
  awk -v a=$((a1 - a0)) -v x=$((x1 - x0)) -v hz="$hz" -v ns=$((t1 - t0)) \
    'BEGIN { s = 100 / hz / (ns / 1e9); printf "%.1f %.1f %.1f\n", (a + x) * s, a * s, x * s }' >"$work/cpu"
}

# pointer_tour: the pointer moved 20 times a second for the measuring time, over a loop
# that crosses most of the screen (one xdotool process, so the driver costs almost nothing).
pointer_tour() {
  local steps=$((seconds * 20)) i moves=()
  for ((i = 0; i < steps; i++)); do
    moves+=(mousemove $((200 + (i * 37) % 1500)) $((150 + (i * 23) % 800)) sleep 0.05)
  done
  xdotool "${moves[@]}"
}

# window_of CLASS: the id of its viewable main window (the widest when it has several).
window_of() {
  local best="" width=0 wid w
  for wid in $(xdotool search --onlyvisible --class "^$1\$" 2>/dev/null); do
    w=$(xdotool getwindowgeometry --shell "$wid" | awk -F= '$1 == "WIDTH" { print $2 }')
    if [ "$w" -gt "$width" ]; then best=$wid width=$w; fi
  done
  echo "$best"
}

wait_window() {
  local i
  for ((i = 0; i < 400; i++)); do
    [ -n "$(window_of "$1")" ] && return 0
    sleep 0.05
  done
  echo "deskbench: no $1 window" >&2
  exit 2
}

# ---- Start-up: warm-up then interleaved runs, so a busy moment weighs on both alike.
startup_once() { # NAME CLASS [--first-paint --remove FILE] -- COMMAND
  local name=$1 klass=$2
  shift 2
  local d=display_$name
  DISPLAY=${!d} python3 "$here/startup.py" --class "$klass" \
    --home-base "$work" --pids "$work/pids" --runs 1 --warmup 0 "$@"
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

startup_once tintaro tintaro --first-paint --remove "$tintaro_ini" -- "$tintaro_exe" >/dev/null
startup_once peer gpick -- gpick >/dev/null
t_maps=() t_paints=() p_maps=()
for ((r = 0; r < runs; r++)); do
  line=$(startup_once tintaro tintaro --first-paint --remove "$tintaro_ini" -- "$tintaro_exe")
  t_maps+=("$(sed -E 's/.*map_ms=([0-9.]+).*/\1/' <<<"$line")")
  t_paints+=("$(sed -E 's/.*paint_ms=([0-9.]+).*/\1/' <<<"$line")")
  line=$(startup_once peer gpick -- gpick)
  p_maps+=("$(sed -E 's/.*map_ms=([0-9.]+).*/\1/' <<<"$line")")
done
t_startup=$(printf '%s\n' "${t_maps[@]}" | median)
t_paint=$(printf '%s\n' "${t_paints[@]}" | median)
p_startup=$(printf '%s\n' "${p_maps[@]}" | median)
echo "# startup runs (ms): tintaro map ${t_maps[*]}; tintaro paint ${t_paints[*]}; peer map ${p_maps[*]}"

# ---- One long-lived instance each: memory, idle CPU, pick CPU.
# launch NAME COMMAND...: sets app_pid in a fresh HOME on that program's server.
launch() {
  local name=$1 home
  shift
  home=$(mktemp -d "$work/home-$name.XXXXXX")
  local d=display_$name
  DISPLAY=${!d} HOME="$home" XDG_CONFIG_HOME="$home/.config" \
    XDG_CACHE_HOME="$home/.cache" XDG_DATA_HOME="$home/.local/share" \
    "$@" >"$work/$name.out" 2>&1 &
  app_pid=$!
  echo "$app_pid" >>"$work/pids"
}

# measure NAME CLASS PICK_X PICK_Y (the pick control's place in a DESIGN_W x DESIGN_H window)
# DESIGN_W DESIGN_H COMMAND...: sets rss hwm idle pick for that program.
measure() {
  local name=$1 klass=$2 px=$3 py=$4 dw=$5 dh=$6 xvfb wid X Y WIDTH HEIGHT SCREEN WINDOW
  local idle_app idle_x pick_app pick_x
  shift 6
  local x=xvfb_pid_$name d=display_$name
  xvfb=${!x}
  export DISPLAY=${!d}
  launch "$name" "$@"
  wait_window "$klass"
  sleep 2
  rss=$(status_kib "$app_pid" VmRSS) hwm=$(status_kib "$app_pid" VmHWM)

  wid=$(window_of "$klass")
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
  xdotool windowfocus --sync "$wid"
  sleep 0.5
  cpu_percent "$app_pid" "$xvfb" sleep "$seconds"
  read -r idle idle_app idle_x <"$work/cpu"

  # The pick control, scaled to the window's actual size.
  xdotool mousemove $((X + px * WIDTH / dw)) $((Y + py * HEIGHT / dh)) click 1
  sleep 0.5
  cpu_percent "$app_pid" "$xvfb" pointer_tour
  read -r pick pick_app pick_x <"$work/cpu"
  if [ -n "${DESK_SHOT:-}" ]; then import -window root "$DESK_SHOT.$name.png"; fi
  xdotool key Escape
  sleep 0.3
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  unset DISPLAY
  echo "# $name: idle cpu $idle_app % program + $idle_x % X server;" \
    "pick cpu $pick_app % program + $pick_x % X server"
}

# Tintaro: the pick button's centre, (13, 28) 38 x 38 in a 588 x 468 design.
measure tintaro tintaro 32 47 588 468 "$tintaro_exe"
t_rss=$rss t_hwm=$hwm t_idle=$idle t_pick=$pick
# gpick: its "Pick color" button, near the top left of a 640 x 447 window on a fresh start.
measure peer gpick 75 84 640 447 gpick
p_rss=$rss p_hwm=$hwm p_idle=$idle p_pick=$pick

row() {
  awk -v n="$1" -v t="$2" -v p="$3" 'BEGIN {
    r = (p > 0) ? sprintf("%.2f", t / p) : "-"
    printf "%-13s tintaro=%s peer=%s ratio=%s\n", n, t, p, r }'
}
row startup_ms "$t_startup" "$p_startup"
echo "paint_ms      tintaro=$t_paint"
row rss_kib "$t_rss" "$p_rss"
row hwm_kib "$t_hwm" "$p_hwm"
row idle_cpu_pct "$t_idle" "$p_idle"
row pick_cpu_pct "$t_pick" "$p_pick"
