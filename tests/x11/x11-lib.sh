# Waits shared by the whole-program scenarios: each wait is on the event it needs (a window
# shown or gone, a line the program printed, a file written, a process gone), polled every
# 0.02 s against a deadline of $LIMIT seconds, which the sourcing script sets.
# Source it after setting LIMIT; `fail` is the script's own if it has one.
# shellcheck shell=bash

declare -F fail >/dev/null || fail() { echo "${0##*/}: $*" >&2; exit 1; }

# start_xvfb: an X server of the scenario's own (1920 x 1080, no TCP), its process in $xvfb and
# its display exported in DISPLAY, once it says its number; its log in $work/xvfb.log.
start_xvfb() {
  rm -f "$work/displayfd"
  mkfifo "$work/displayfd"
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -noreset -nolisten tcp \
    3>"$work/displayfd" >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  local display=""
  read -r -t "$LIMIT" display <"$work/displayfd" || true
  [ -n "$display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$display"
}

# until_true WHAT CMD...: runs CMD until it succeeds; fails with "WHAT" after $LIMIT seconds.
until_true() {
  local what=$1 end=$((SECONDS + LIMIT))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || fail "$what (after ${LIMIT} s)"
    sleep 0.02
  done
}

# shown_count KIND VALUE N: true when exactly N visible windows have that name or class name
# (KIND name or classname, as xdotool search takes them; VALUE matched whole). The program's
# popup menus carry its class name, not its title.
shown_count() {
  local ids
  ids=$(xdotool search --onlyvisible "--$1" "^$2\$" 2>/dev/null) || true
  [ "$(grep -c . <<<"$ids")" -eq "$3" ]
}
# wait_shown NAME [N]: until N (1) windows titled NAME show; wait_gone NAME: until none does.
wait_shown() { until_true "no window «$1» shown" shown_count name "$1" "${2:-1}"; }
wait_gone() { until_true "the window «$1» stayed" shown_count name "$1" 0; }
# wait_program_windows N: until the program's windows (class name tintaro) shown are N: the
# main window, and one more while a menu is open.
wait_program_windows() {
  until_true "not $1 windows of the program shown" shown_count classname tintaro "$1"
}

# wait_focus WINDOW: until the X keyboard focus is on WINDOW.
focused_on() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
wait_focus() { until_true "the window $1 never had the keyboard" focused_on "$1"; }

# True while the process runs (a zombie has ended).
running() { [ -r "/proc/$1/status" ] && ! grep -q '^State:[[:space:]]*Z' "/proc/$1/status" 2>/dev/null; }

# The program's lines on stderr (TINTARO_TEST_EVENTS=1) are read in order from $events_file,
# past the last one a wait took; the program is $pid, whose end fails a wait at once.
events_file=""
events_seen=0
# has_event NAME: true, and the line taken, when a line "tintaro-event: NAME" follows the last
# one taken.
has_event() {
  local n
  n=$(tail -n "+$((events_seen + 1))" "$events_file" |
    grep -n -m1 -x -F "tintaro-event: $1" | cut -d: -f1) || true
  [ -n "$n" ] || return 1
  events_seen=$((events_seen + n))
}
# wait_event NAME: waits for that line; fails if the program ended first.
wait_event() {
  local end=$((SECONDS + LIMIT))
  until has_event "$1"; do
    if [ -n "${pid:-}" ] && ! running "$pid"; then
      has_event "$1" && return 0
      fail "the program ended before «$1»"
    fi
    [ "$SECONDS" -lt "$end" ] || fail "no «$1» after ${LIMIT} s"
    sleep 0.02
  done
}
# wait_line FILE PATTERN WHAT: waits until FILE holds a line matching PATTERN (grep -E).
wait_line() {
  until_true "$3" grep -q -E "$2" "$1"
}
# wait_exit PID WHAT: waits until PID has ended (not reaped: `wait` it after).
ended() { ! running "$1"; }
wait_exit() { until_true "$2" ended "$1"; }
