#!/usr/bin/env bash
# The real program as a screen reader meets it: on the X server of scripts/with-xvfb and the
# private session bus of dbus-run-session, the accessibility bus is started and switched on the
# way a desktop does when a screen reader starts (org.a11y.Status IsEnabled), then the program
# starts with a settings file of its own and screen-reader.py reads its tree over AT-SPI. The
# program must then close cleanly (in the sanitizer build a leak fails it through its status).
# Usage: check-screen-reader.sh TINTARO AT-SPI-BUS-LAUNCHER PYTHON
# (under with-xvfb and dbus-run-session)
set -euo pipefail
exe=$1 launcher=$2 python=$3
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "check-screen-reader: $*" >&2; exit 1; }
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || fail "no session bus (run under dbus-run-session)"
[ -n "${DISPLAY:-}" ] || fail "no X display (run under scripts/with-xvfb)"

# Each wait is on its event, given up after this many seconds.
LIMIT=${TINTARO_TEST_LIMIT:-60}

work=$(mktemp -d "${TMPDIR:-/tmp}/tintaro-a11y.XXXXXX")
launcher_pid="" reader_pid="" pid=""
cleanup() {
  local p
  for p in "$pid" "$reader_pid"; do
    if [ -n "$p" ]; then
      kill -KILL "$p" 2>/dev/null || true
      wait "$p" 2>/dev/null || true
    fi
  done
  # The launcher, its accessibility bus and the registry that bus started share one group.
  if [ -n "$launcher_pid" ]; then
    kill -TERM -- "-$launcher_pid" 2>/dev/null || true
    wait "$launcher_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
# Nothing of the test reaches the user's own settings (the launcher keeps its switch in memory).
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" GSETTINGS_BACKEND=memory
mkdir -p "$XDG_CONFIG_HOME"
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_ACCESSIBILITY NO_AT_BRIDGE

setsid "$launcher" >"$work/launcher.log" 2>&1 &
launcher_pid=$!
has_bus() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
}
end=$((SECONDS + LIMIT))
until has_bus; do
  kill -0 "$launcher_pid" 2>/dev/null || fail "the launcher ended: $(cat "$work/launcher.log")"
  [ "$SECONDS" -lt "$end" ] || fail "org.a11y.Bus never appeared on the session bus"
  sleep 0.02
done
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
  org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
  variant:boolean:true >/dev/null || fail "org.a11y.Status IsEnabled could not be switched on"

# The screen reader listens first, then the program starts with its own settings file.
main=C08040 slot1=204080
"$python" "$here/screen-reader.py" "$main" "$slot1" --wait "$LIMIT" \
  --ready "$work/listening" &
reader_pid=$!
end=$((SECONDS + LIMIT))
until [ -e "$work/listening" ]; do
  kill -0 "$reader_pid" 2>/dev/null && [ "$SECONDS" -lt "$end" ] ||
    fail "the screen reader did not start listening"
  sleep 0.02
done
mkdir -m 700 "$work/run"
cp "$exe" "$work/run/tintaro"
printf '[Colors]\nMain=%s\nPalette=%s,\n' "$main" "$slot1" >"$work/run/tintaro.ini"
"$work/run/tintaro" >"$work/run/stdout" 2>"$work/run/stderr" &
pid=$!

status=0
wait "$reader_pid" || status=$?
reader_pid=""
[ "$status" -eq 0 ] ||
  fail "the screen reader's view is wrong (program's stderr: $(cat "$work/run/stderr"))"

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "the program ended with status $status: $(cat "$work/run/stderr")"
echo "the window's tree is exported over AT-SPI and follows the colour"
