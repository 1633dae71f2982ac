# shellcheck shell=bash
# Helpers for the whole-program scenarios on the headless sway of scripts/with-sway, sourced by
# pick-*.sh: the real program started natively on Wayland with a settings file of its own, its
# window found in sway's tree, clicks in design units, the sink window, the coordinate picture.
# The caller sets exe (the program) and drive (wl-drive) first.
set -euo pipefail

# The waits between actions, stretched where the program runs slower (under the sanitizers, or
# TINTARO_TEST_PACE set to a factor).
PACE=${TINTARO_TEST_PACE:-$([ -n "${LSAN_OPTIONS:-}" ] && echo 3 || echo 1)}
drive() { # wl-drive ACTIONS..., each "sleep MS" times PACE
  local args=() prev=
  for arg in "$@"; do
    if [ "$prev" = sleep ]; then args+=($((arg * PACE))); else args+=("$arg"); fi
    prev=$arg
  done
  "$drive" "${args[@]}"
}
fail() { echo "${0##*/}: $*" >&2; exit 1; }
note() { echo "${0##*/}: $*"; }

# A folder sway's user (nobody) can read, for wallpapers; the program's folders inside it are
# the test's own (700), so the program keeps its settings beside its copy.
work=$(mktemp -d "${TMPDIR:-/tmp}/tintaro-wl.XXXXXX")
chmod 755 "$work"
pids=()
cleanup_lib() {
  for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup_lib EXIT

# Key codes (evdev) of the session's keys on the French keyboard.
KEY_ESC=1 KEY_BACKSPACE=14 KEY_TAB=15 KEY_ENTER=28 KEY_SQUARE=41 KEY_SPACE=57 KEY_KPENTER=96
KEY_PROBE=30 # a letter, to show where the focus is

# The coordinate picture's colour of physical pixel (x, y): the one of wl-drive coords-png.
coord() { printf '%02X%02X%02X' $(($1 & 255)) $(($2 & 255)) $((0x80 | ($1 >> 8) | (($2 >> 8) << 3))); }

# Waits until a capture of logical pixel (x, y) starts with `expect` (its first physical pixel).
wait_pixel() { # X Y EXPECT
  for _ in $(seq 100); do
    [ "$("$drive" capture "$1" "$2" 1 1 | head -1 | cut -d' ' -f1)" = "$3" ] && return 0
    sleep 0.05
  done
  return 1
}
# Sets the wallpaper to a colour or a PNG and waits until it shows.
wallpaper() { # BG X Y EXPECT: BG is "#RRGGBB solid_color" or "FILE stretch"
  swaymsg output HEADLESS-1 bg $1 >/dev/null
  wait_pixel "$2" "$3" "$4" || fail "the wallpaper did not become $1"
}

# tree_rect APP_ID: "x y width height shell" of the window's content, or nothing; an X window
# (under Xwayland) is found by its class.
tree_rect() {
  swaymsg -t get_tree | jq -r --arg id "$1" 'first(.. | objects |
    select(.app_id? == $id or (.shell? == "xwayland" and .window_properties?.class? == $id)) |
    "\(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y) \(.window_rect.width) \(.window_rect.height) \(.shell)")'
}
wait_window() { # APP_ID: waits for it and sets win_x win_y win_w win_h
  local r=""
  for _ in $(seq 200); do
    r=$(tree_rect "$1")
    [ -n "$r" ] && break
    sleep 0.05
  done
  [ -n "$r" ] || fail "no window $1 in sway's tree"
  read -r win_x win_y win_w win_h win_shell <<<"$r"
}
move_window() { # APP_ID X Y
  swaymsg "[app_id=\"$1\"] move position $2 $3" >/dev/null
  for _ in $(seq 100); do
    read -r win_x win_y win_w win_h win_shell <<<"$(tree_rect "$1")"
    [ "$win_x $win_y" = "$2 $3" ] && return 0
    sleep 0.05
  done
  fail "$1 did not move to ($2, $3)"
}
# Fails when a point to sample lies on the program's own window (the test's own mistake).
check_outside_window() { # "X Y"...
  local p x y
  for p in "$@"; do
    read -r x y <<<"$p"
    if ((x >= win_x && x < win_x + win_w && y >= win_y && y < win_y + win_h)); then
      fail "the point ($p) lies on the program's window ($win_x, $win_y, $win_w x $win_h)"
    fi
  done
}
focus() { swaymsg "[app_id=\"$1\"] focus" >/dev/null; }

# The program: a copy in a folder of its own, with the given settings file. Sets run (its
# folder), ini, pid, and the window's place; the window is a native Wayland one (xdg-shell),
# unless the caller set program_env (env's options and settings for it, e.g. QT_QPA_PLATFORM=xcb) and
# program_shell (xwayland) before.
program_env=() program_shell=xdg_shell
# program_args: its command line, empty unless the caller sets it.
program_args=()
# Starts it without waiting for its window (launch_program) or waiting for it (start_program).
launch_program() { # INI_TEXT
  run=$(mktemp -d "$work/run.XXXXXX")
  chmod 700 "$run"
  cp "$exe" "$run/tintaro"
  ini="$run/tintaro.ini"
  printf '%s\n' "$1" >"$ini"
  # Under the leak checker, the allocations are traced through the system libraries without frame
  # pointers, so that the suppressions can name Qt's wayland plugin.
  local traced=()
  if [ -n "${LSAN_OPTIONS:-}" ]; then
    traced=(ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0")
  fi
  env -u QT_QPA_PLATFORM "${program_env[@]}" "${traced[@]}" "$run/tintaro" "${program_args[@]}" \
    >"$run/stdout" 2>"$run/stderr" &
  pid=$!
  pids+=("$pid")
}
start_program() { # INI_TEXT
  launch_program "$1"
  if [ "$program_shell" = xwayland ]; then wait_window Tintaro; else wait_window org.tintaro.Tintaro; fi
  [ "$win_shell" = "$program_shell" ] || fail "the program's window is $win_shell, not $program_shell"
  sleep 0.3 # its first paint
}
# Ends it as a desktop would (its settings are written at close) and checks its exit status.
stop_program() {
  kill -TERM "$pid"
  local status=0
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "the program ended with status $status: $(cat "$run/stderr")"
}
# Presses KEY with the pointer at P until process PID ends, at most three times: a key sent
# before the session's overlay is up (a slow start under the sanitizers) reaches the window
# instead.
press_until_ended() { # KEY PID
  for _ in 1 2 3; do
    drive pointer $P sleep 350 key "$1" sleep 300
    for _ in $(seq $((60 * PACE))); do kill -0 "$2" 2>/dev/null || return 0; sleep 0.05; done
  done
}
# Waits, bounded, for it to end on its own (a --pick session ended), with that status.
ended() { # WANT_STATUS
  local status=0
  for _ in $(seq $((200 * PACE))); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$pid" 2>/dev/null && fail "--pick did not end: $(cat "$run/stderr")"
  wait "$pid" || status=$?
  [ "$status" -eq "$1" ] || fail "--pick ended with status $status, not $1: $(cat "$run/stderr")"
}
setting() { sed -n "s/^$1=//p" "$ini" | head -1; }

# Output coordinates of a point of the window given in design units (588 x 468).
at() { echo $((win_x + $1 * win_w / 588)) $((win_y + $2 * win_h / 468)); }
PICK_BUTTON="32 47"
# (a click in the same instant as the pointer's first move is lost: the window needs the enter first)
# The key legend shows over the window's lower left corner while a session runs.
LEGEND_POINT="12 440"
legend_pixel() { "$drive" capture $(at $LEGEND_POINT) 1 1 | head -1 | cut -d' ' -f1; }
# A click on the pick button, then a wait until the window shows the session's start (or end):
# the overlay takes a moment to come up, longer on a loaded machine or under the sanitizers, and
# a key sent before it would reach the window instead.
click_pick() {
  local before
  before=$(legend_pixel)
  drive pointer $(at $PICK_BUTTON) sleep 100 click
  for _ in $(seq $((100 * PACE))); do
    [ "$(legend_pixel)" != "$before" ] && break
    sleep 0.05
  done
  sleep 0.2
}

# The sink: a window that prints the keys it receives (wl-drive sink).
start_sink() {
  sink_log="$work/sink.log"
  "$drive" sink tintaro-sink >"$sink_log" &
  pids+=("$!")
  disown # killed at the end without a word
  wait_window tintaro-sink
}
sink_keys() { grep -c '^key ' "$sink_log" || true; }
# The probe key reaches the sink: the focus is there and no overlay holds the keyboard.
expect_probe_in_sink() {
  local before
  before=$(sink_keys)
  # A loaded machine may still show the overlay for a moment; a probe it takes reaches nobody,
  # so the probe is pressed again, a few times, until one gets through.
  for _ in 1 2 3 4; do
    drive key "$KEY_PROBE" sleep 100
    for _ in $(seq $((20 * PACE))); do
      [ "$(sink_keys)" -gt "$before" ] && break 2
      sleep 0.05
    done
  done
  [ "$(sink_keys)" -eq $((before + 1)) ] || fail "the sink did not get the probe key ($*)"
  local last
  last=$(grep '^key ' "$sink_log" | tail -1)
  [ "$last" = "key $KEY_PROBE" ] || fail "the sink got '$last', not the probe ($*)"
}
