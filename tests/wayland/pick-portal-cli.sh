#!/usr/bin/env bash
# `tintaro --pick` through the desktop portal, on headless sway (scripts/with-sway --xwayland
# --mode 1024x768): the program as an X client on the session's Xwayland, started without the
# Wayland display's name, so no live overlay; the fake portal (tests/portal/fake-portal.py) on a
# private session bus serves a screenshot that is not what the screen shows. Frozen: Return
# prints the screenshot's colour under the pointer in the form asked for and exits 0; Escape
# prints nothing and exits 1. Screenshot refused, the desktop's one-shot picker: its colour is
# printed; cancelled, nothing and status 1; refused as well, nothing and status 3, alone or handed
# over to a Tintaro already open. A screenshot that names the program's standard input or a FIFO
# is not read.
# Usage: pick-portal-cli.sh TINTARO WL-DRIVE
set -euo pipefail
# A session bus of its own, ended with the script whatever the outcome.
if [ -z "${TINTARO_PRIVATE_BUS:-}" ]; then
  if ! command -v dbus-run-session >/dev/null; then
    echo "pick-portal-cli: dbus-run-session is missing (scripts/install-deps test): skipped" >&2
    exit 77
  fi
  # The bus activates nothing: a real portal installed on the machine stays out of it.
  exec env TINTARO_PRIVATE_BUS=1 dbus-run-session \
    --config-file="$(cd "$(dirname "$0")/../portal" && pwd)/fake-session.conf" -- bash "$0" "$@"
fi
exe=$1 drive=$2
source "$(dirname "$0")/program-lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-sway --xwayland"
# Debian's python3-dbus and python3-gi belong to the system's python3.
python=""
for p in /usr/bin/python3 python3; do
  if "$p" -c 'import dbus, gi' 2>/dev/null; then python=$p; break; fi
done
if [ -z "$python" ]; then
  echo "pick-portal-cli: python3-dbus or python3-gi missing (scripts/install-deps test): skipped" >&2
  exit 77
fi
fake_portal="$(cd "$(dirname "$0")/../portal" && pwd)/fake-portal.py"

# The screen shows one plain colour; the screenshot is the coordinate picture.
wallpaper "#2A7FD4 solid_color" 512 384 2A7FD4
shot="$work/shot.png"
"$drive" coords-png 1024 768 "$shot"

portal_pid=""
start_portal() { # FAKE-PORTAL OPTIONS...
  portal_log="$work/portal.log"
  "$python" "$fake_portal" "$@" >"$portal_log" 2>&1 &
  portal_pid=$!
  pids+=("$portal_pid")
  local deadline=$((SECONDS + LIMIT))
  while ((SECONDS < deadline)); do
    grep -qx ready "$portal_log" && return 0
    kill -0 "$portal_pid" 2>/dev/null || break
    sleep 0.05
  done
  fail "the fake portal did not start: $(cat "$portal_log")"
}
stop_portal() {
  [ -n "$portal_pid" ] || return 0
  kill -TERM "$portal_pid" 2>/dev/null || true
  wait "$portal_pid" 2>/dev/null || true
  portal_pid=""
}
# Whatever the outcome, the portal ends as asked before the rest goes.
trap 'stop_portal; cleanup_lib' EXIT
portal_called() { grep -qx "call $1" "$portal_log"; }

# The program with --pick and the given options, an X client that knows only DISPLAY.
program_env=(-u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb)
start_pick() { # OPTIONS...
  program_args=(--pick "$@")
  launch_program "[Colors]
Main=ABCDEF"
}
# Waits for the frozen screenshot: an X window of the program covering the whole output, with
# the keyboard, then the pointer brought over it.
frozen_shown() {
  [ "$(swaymsg -t get_tree | jq '[.. | objects | select(.shell? == "xwayland" and
        .window_properties?.class? == "Tintaro" and .rect.width == 1024 and
        .rect.height == 768)] | length')" -gt 0 ] && return 0
  kill -0 "$pid" 2>/dev/null || fail "--pick ended before the screenshot showed: $(cat "$run/stderr")"
  return 1
}
wait_frozen() {
  wait_until "a full-screen frozen window" frozen_shown
  wait_event frozen-keyboard 1
  drive pointer 100 100
  wait_event frozen-pointer 1
}
P="300 500"
read -r px py <<<"$P"
start_portal --screenshot "png:$shot" --pick cancel
# Each form: the screenshot's colour under the pointer, in the copy text, and a newline.
for c in "hex:#$(coord $px $py | sed -E 's/(..)(..)(..)/\1 \2 \3/')" \
         "rgb:$((px & 255)),$((py & 255)),$((0x80 | (px >> 8) | ((py >> 8) << 3)))"; do
  form=${c%%:*} want=${c#*:}
  start_pick --format "$form"
  wait_frozen
  drive pointer $P
  session_key "$KEY_ENTER"
  ended 0
  [ "$(cat "$run/stdout")" = "$want" ] || fail "frozen, --format $form printed '$(cat "$run/stdout")', not '$want'"
  [ "$(setting Main)" = "$(coord $px $py)" ] || fail "frozen, --format $form: the settings hold $(setting Main)"
  note "frozen screenshot, --format $form: ok"
done

start_pick
wait_frozen
drive pointer $P
session_key "$KEY_ESC"
ended 1
[ ! -s "$run/stdout" ] || fail "frozen, Escape printed '$(cat "$run/stdout")'"
[ "$(setting Main)" = ABCDEF ] || fail "frozen, Escape: the settings hold $(setting Main)"
portal_called "PickColor" && fail "the frozen sessions asked for the one-shot picker"
note "frozen screenshot, Escape: nothing printed, status 1"
stop_portal

# The screenshot refused: the desktop's own picker answers (0.2, 0.4, 0.6), i.e. 51, 102, 153.
start_portal --screenshot refuse --pick color:0.2,0.4,0.6
start_pick --format rgb
ended 0
[ "$(cat "$run/stdout")" = "51,102,153" ] || fail "one-shot printed '$(cat "$run/stdout")', not '51,102,153'"
portal_called "PickColor" || fail "the one-shot picker was not asked"
note "one-shot picker: its colour printed"
stop_portal

start_portal --screenshot refuse --pick cancel
start_pick --format hex
ended 1
[ ! -s "$run/stdout" ] || fail "one-shot cancelled printed '$(cat "$run/stdout")'"
portal_called "PickColor" || fail "the one-shot picker was not asked"
note "one-shot picker cancelled: nothing printed, status 1"
stop_portal

# Both refused: the session could not go on, which a script must tell from a cancel.
start_portal --screenshot refuse --pick refuse
start_pick --format hex
ended 3
[ ! -s "$run/stdout" ] || fail "both refused printed '$(cat "$run/stdout")'"
[ "$(setting Main)" = ABCDEF ] || fail "both refused: the settings hold $(setting Main)"
note "screenshot and one-shot picker refused: nothing printed, status 3"
# The same session run by a Tintaro already open on the same settings: its caller says so too,
# and the open one goes on.
program_args=() program_shell=xwayland
start_program "[Colors]
Main=ABCDEF"
env -u QT_QPA_PLATFORM "${program_env[@]}" "$run/tintaro" --pick --format hex \
  >"$run/caller.out" 2>"$run/caller.err" &
caller=$!
pids+=("$caller")
deadline=$((SECONDS + LIMIT))
while ((SECONDS < deadline)); do
  kill -0 "$caller" 2>/dev/null || break
  sleep 0.05
done
kill -0 "$caller" 2>/dev/null && fail "the handed-over --pick did not end: $(cat "$run/caller.err")"
status=0
wait "$caller" || status=$?
[ "$status" -eq 3 ] || fail "the handed-over --pick ended with status $status, not 3: $(cat "$run/caller.err")"
[ ! -s "$run/caller.out" ] || fail "the handed-over --pick printed '$(cat "$run/caller.out")'"
kill -0 "$pid" 2>/dev/null || fail "the open Tintaro ended with the failed session: $(cat "$run/stderr")"
stop_program
program_shell=xdg_shell
note "handed over to an open Tintaro, both refused: status 3, the open one goes on"
stop_portal
# The portal names the program's own standard input (a pipe holding its caller's next line, whose
# writer stays silent) or a FIFO nobody writes: neither is read, nothing waits, and the desktop's
# picker gives the colour; the caller's line is still there for the caller.
mkfifo "$work/fifo" "$work/stdin"
exec 8<>"$work/stdin"
for uri in "file:///proc/self/fd/0" "file://$work/fifo"; do
  start_portal --screenshot "uri:$uri" --pick color:0.2,0.4,0.6
  printf 'keep\n' >&8
  run=$(mktemp -d "$work/run.XXXXXX")
  cp "$exe" "$run/tintaro"
  ini="$run/tintaro.ini"
  printf '[Colors]\nMain=ABCDEF\n' >"$ini"
  env -u QT_QPA_PLATFORM "${program_env[@]}" "$run/tintaro" --pick --format rgb \
    <&8 >"$run/stdout" 2>"$run/stderr" &
  pid=$!
  pids+=("$pid")
  ended 0
  [ "$(cat "$run/stdout")" = "51,102,153" ] || fail "screenshot at $uri: printed '$(cat "$run/stdout")', not the picker's 51,102,153"
  line=""
  read -r -t 2 line <&8 || true
  [ "$line" = keep ] || fail "screenshot at $uri: the caller's input was read ('$line' left)"
  note "screenshot at $uri: not read, the picker's colour printed, the caller's input kept"
  stop_portal
done
exec 8<&-
echo "pick-portal-cli: ok"
