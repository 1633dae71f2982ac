# shellcheck shell=bash
# Helpers for the whole-program scenarios on the headless sway of scripts/with-sway, sourced by
# pick-*.sh: the real program started natively on Wayland with a settings file of its own, its
# window found in sway's tree, clicks in design units, the sink window, the coordinate picture.
# The caller sets exe (the program) and drive (wl-drive) first.
set -euo pipefail

# Every wait below is for an event (a window in the tree, a line the program prints with
# TINTARO_TEST_EVENTS=1, a pixel shown, a process gone), each bounded by LIMIT seconds: generous,
# so that a slow machine only makes a scenario slower.
LIMIT=${TINTARO_TEST_LIMIT:-60}
fail() { echo "${0##*/}: $*" >&2; exit 1; }
note() { echo "${0##*/}: $*"; }
# What the clipboard keeper PID wrote in the log named by TINTARO_KEEPER_LOG, a line each,
# without the time and the process number.
keeper_said() { # PID
  sed -n "s/^[0-9-]* [0-9:.]* tintaro-keeper\[$1\] //p" "$TINTARO_KEEPER_LOG"
}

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

# The devices: one wl-drive for the whole scenario, its virtual pointer and keyboard on the seat
# from the start to the end as a user's are (a device plugged in for each action makes the seat
# gain and lose it, and a surface mapped in between gets no enter). drive ACTIONS... sends a
# line of wl-drive actions and waits for its answer; a capture's lines are printed. Started by
# start_driver, under sway only.
driver_pid=""
start_driver() {
  mkfifo "$work/drive.in" "$work/drive.out"
  "$drive" serve <"$work/drive.in" >"$work/drive.out" 2>"$work/drive.err" &
  driver_pid=$!
  pids+=("$driver_pid")
  exec {drive_in}>"$work/drive.in" {drive_out}<"$work/drive.out"
  local line=""
  IFS= read -r -t "$LIMIT" line <&"$drive_out" || true
  [ "$line" = ready ] || fail "wl-drive serve did not start: $(cat "$work/drive.err")"
}
drive() { # ACTIONS...
  [ -n "$driver_pid" ] || start_driver
  printf '%s\n' "$*" >&"$drive_in"
  # The whole answer is read before any of it is printed: a reader that stops early (head -1)
  # must not leave the rest in the pipe for the next call.
  local line out=""
  while IFS= read -r -t "$LIMIT" line <&"$drive_out"; do
    case $line in
      ok) [ -z "$out" ] || printf '%s' "$out"; return 0 ;;
      error:*) fail "wl-drive: ${line#error: } ($*)" ;;
      *) out+="$line"$'\n' ;;
    esac
  done
  fail "wl-drive did not answer within ${LIMIT}s ($*): $(cat "$work/drive.err")"
}
if [ -n "${SWAYSOCK:-}" ]; then start_driver; fi

# Waits until COMMAND (a shell function or command, run again and again) succeeds.
wait_until() { # WHAT COMMAND...
  local what=$1 deadline=$((SECONDS + LIMIT))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || fail "not within ${LIMIT}s: $what"
    sleep 0.05
  done
}

# The program's test events ("tintaro-event: NAME..." on its standard error).
events() { # NAME: how many lines of that event so far
  grep -c "^tintaro-event: $1\$" "$run/stderr" 2>/dev/null || true
}
wait_event() { # NAME COUNT: until COUNT lines of it, the program alive
  local deadline=$((SECONDS + LIMIT))
  while (($(events "$1") < $2)); do
    if ! kill -0 "$pid" 2>/dev/null; then
      (($(events "$1") >= $2)) && return 0
      fail "the program ended before '$1' #$2: $(grep -v '^tintaro-event' "$run/stderr" | tail -5)"
    fi
    ((SECONDS < deadline)) || fail "no '$1' #$2 within ${LIMIT}s: $(tail -5 "$run/stderr")"
    sleep 0.02
  done
}
# The session's code of a key (evdev) the session takes, or nothing.
session_code() {
  case $1 in
    1) echo 27 ;; 14) echo 8 ;; 15) echo 9 ;; 28 | 96) echo 13 ;; 41) echo 222 ;; 57) echo 32 ;;
  esac
}
# Presses KEY during a session and waits until the session has acted on it.
session_key() { # KEY
  local code before
  code=$(session_code "$1")
  [ -n "$code" ] || fail "session_key: $1 is not a session key"
  before=$(events "pick-key $code")
  drive key "$1"
  wait_event "pick-key $code" $((before + 1))
}
# Session keys at points: "X Y" KEY pairs, each key acted on before the next move.
keys_at() { # "X Y" KEY ["X Y" KEY]...
  while [ $# -ge 2 ]; do
    drive pointer $1
    session_key "$2"
    shift 2
  done
}

# grim's colours (RRGGBB, joined by commas) for "N X Y" entries: the pixel at floor(point x
# scale) of the logical point (X, Y), first rounded to 1/256 as the pointer carries it; with N
# above 1, the linear-light mean of the N x N square centred on it, its pixels in the picture
# (tests/support/picture.py).
grim_colours() { # PPM SCALE "N X Y"...
  python3 - "$(dirname "${BASH_SOURCE[0]}")/../support" "$@" <<'PY'
import math, sys
sys.path.insert(0, sys.argv[1])
from picture import Picture, hex_of
picture, scale = Picture(sys.argv[2]), float(sys.argv[3])
out = []
for entry in sys.argv[4:]:
    n, px, py = entry.split()
    x, y = (math.floor(round(float(v) * 256) / 256 * scale + 1e-9) for v in (px, py))
    assert picture.holds(x, y), f"({x}, {y}) outside grim's {picture.width}x{picture.height}"
    out.append(hex_of(picture.at(x, y) if n == "1" else picture.mean(x, y, int(n))))
print(",".join(out))
PY
}

# Key codes (evdev) of the session's keys on the French keyboard.
KEY_ESC=1 KEY_BACKSPACE=14 KEY_TAB=15 KEY_ENTER=28 KEY_SQUARE=41 KEY_SPACE=57 KEY_KPENTER=96
KEY_PROBE=30 # a letter, to show where the focus is

# The coordinate picture's colour of physical pixel (x, y): the one of wl-drive coords-png.
coord() { printf '%02X%02X%02X' $(($1 & 255)) $(($2 & 255)) $((0x80 | ($1 >> 8) | (($2 >> 8) << 3))); }

# Waits until a capture of logical pixel (x, y) starts with `expect` (its first physical pixel).
wait_pixel() { # X Y EXPECT
  local deadline=$((SECONDS + LIMIT))
  while ((SECONDS < deadline)); do
    [ "$(drive capture "$1" "$2" 1 1 | head -1 | cut -d' ' -f1)" = "$3" ] && return 0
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
  local r="" deadline=$((SECONDS + LIMIT))
  while ((SECONDS < deadline)); do
    r=$(tree_rect "$1")
    [ -n "$r" ] && break
    sleep 0.05
  done
  [ -n "$r" ] || fail "no window $1 in sway's tree"
  read -r win_x win_y win_w win_h win_shell <<<"$r"
}
move_window() { # APP_ID X Y
  swaymsg "[app_id=\"$1\"] move position $2 $3" >/dev/null
  local deadline=$((SECONDS + LIMIT))
  while ((SECONDS < deadline)); do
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
  env -u QT_QPA_PLATFORM "${program_env[@]}" TINTARO_TEST_EVENTS=1 TINTARO_PRINT_FIRST_PAINT=1 \
    "${traced[@]}" "$run/tintaro" "${program_args[@]}" \
    >"$run/stdout" 2>"$run/stderr" &
  pid=$!
  pids+=("$pid")
}
start_program() { # INI_TEXT
  launch_program "$1"
  if [ "$program_shell" = xwayland ]; then wait_window Tintaro; else wait_window org.tintaro.Tintaro; fi
  [ "$win_shell" = "$program_shell" ] || fail "the program's window is $win_shell, not $program_shell"
  first_paint
}
first_paint() { # waits until the window has drawn itself once
  local deadline=$((SECONDS + LIMIT))
  until grep -q '^first-paint ' "$run/stderr"; do
    kill -0 "$pid" 2>/dev/null || fail "the program ended before its first paint: $(cat "$run/stderr")"
    ((SECONDS < deadline)) || fail "no first paint within ${LIMIT}s"
    sleep 0.02
  done
}
# Ends it as a desktop would (its settings are written at close) and checks its exit status.
# Closes the program's window as its user would (the compositor's close), then waits for it: the
# settings are written at close, and the end takes what it takes (a leak checker's scan at exit
# is slow on a busy machine, where a signal's one-second allowance would end it by the signal).
stop_program() {
  swaymsg "[pid=$pid] kill" >/dev/null
  local status=0 deadline=$((SECONDS + LIMIT))
  while kill -0 "$pid" 2>/dev/null && ((SECONDS < deadline)); do sleep 0.02; done
  kill -0 "$pid" 2>/dev/null && fail "the program did not end once its window was closed"
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "the program ended with status $status: $(cat "$run/stderr")"
}
# Waits until the session that started last can take keys: on the live overlay, until it holds
# the keyboard and the pointer (session_kind live, the default); a frozen screenshot's window
# likewise (frozen); an X11 session as soon as it started (x11). COUNT: the session's number
# since the program started (1 for the first).
session_kind=live
session_ready() { # COUNT
  wait_event pick-start "$1"
  case $session_kind in
    live) wait_event overlay-keyboard "$1"; wait_event overlay-pointer "$1" ;;
    frozen) wait_event frozen-keyboard "$1"; wait_event frozen-pointer "$1" ;;
  esac
}
# Waits for the session the program runs or is starting (a --pick, a request handed over), then
# presses KEY with the pointer at P.
press_when_ready() { # KEY
  session_ready $(($(events pick-end) + 1))
  drive pointer $P
  session_key "$1"
}
# Waits, bounded, for it to end on its own (a --pick session ended), with that status.
ended() { # WANT_STATUS
  local status=0 deadline=$((SECONDS + LIMIT))
  while ((SECONDS < deadline)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.02
  done
  kill -0 "$pid" 2>/dev/null && fail "--pick did not end: $(cat "$run/stderr")"
  wait "$pid" || status=$?
  [ "$status" -eq "$1" ] || fail "--pick ended with status $status, not $1: $(cat "$run/stderr")"
}
setting() { sed -n "s/^$1=//p" "$ini" | head -1; }
# Return ends the session and the program is closed (the palette is written at close); the
# palette must begin with EXPECTED, the colours stored with "²" in order. WHAT names the case
# and WHENCE where EXPECTED came from, in the failure.
palette_kept() { # EXPECTED WHAT WHENCE
  session_key "$KEY_ENTER"
  stop_program
  local palette
  palette=$(setting Palette)
  [ "${palette:0:${#1}}" = "$1" ] || fail "$2: palette '$palette', not $3 '$1'"
}
# "name x y width height scale transform" of each of sway's outputs, logical units, in outputs.
read_outputs() {
  mapfile -t outputs < <(swaymsg -t get_outputs | jq -r '.[] |
    "\(.name) \(.rect.x) \(.rect.y) \(.rect.width) \(.rect.height) \(.scale) \(.transform)"')
  [ "${#outputs[@]}" -gt 0 ] || fail "sway lists no output"
}

# Output coordinates of a point of the window given in design units (588 x 468).
at() { echo $((win_x + $1 * win_w / 588)) $((win_y + $2 * win_h / 468)); }
PICK_BUTTON="32 47"
# (a click in the same instant as the pointer's first move is lost: the window needs the enter first)
# The key legend shows over the window's lower left corner while a session runs.
LEGEND_POINT="12 440"
legend_pixel() { "$drive" capture $(at $LEGEND_POINT) 1 1 | head -1 | cut -d' ' -f1; }
# A click on the pick button, then a wait until the session can take keys (a key sent before the
# overlay is up would reach the window instead).
click_pick() {
  local n
  n=$(($(events pick-start) + 1))
  # The window's place now: the compositor may have placed it anew since it was first seen.
  wait_window "$([ "$program_shell" = xwayland ] && echo Tintaro || echo org.tintaro.Tintaro)"
  drive pointer $(at $PICK_BUTTON)
  drive click
  session_ready "$n"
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
    drive key "$KEY_PROBE"
    for _ in $(seq 20); do
      [ "$(sink_keys)" -gt "$before" ] && break 2
      sleep 0.05
    done
  done
  [ "$(sink_keys)" -eq $((before + 1)) ] || fail "the sink did not get the probe key ($*)"
  local last
  last=$(grep '^key ' "$sink_log" | tail -1)
  [ "$last" = "key $KEY_PROBE" ] || fail "the sink got '$last', not the probe ($*)"
}
