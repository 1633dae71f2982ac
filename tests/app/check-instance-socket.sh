#!/usr/bin/env bash
# The running-instance socket of the real program when XDG_RUNTIME_DIR is unset, attacked from
# the shared temporary folder by another user (nobody, through setpriv) and flooded by the
# user's own programs: a planted socket, answering or silent, is never trusted and never blocks
# the start; a planted file or lock does not give a second Tintaro on the same settings; another
# user's connection gets no answer; a flood past the descriptor limit leaves the socket serving.
# The program runs on Qt's offscreen platform: the socket does not depend on the display.
# Usage: check-instance-socket.sh TINTARO (as root, to run the second user)
set -euo pipefail
exe=$1
LIMIT=${TINTARO_TEST_LIMIT:-60}
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3
if [ "$(id -u)" -ne 0 ] || ! command -v setpriv >/dev/null; then
  echo "${0##*/}: a second user needs root and setpriv: skipped"
  exit 77
fi
as_nobody() { setpriv --reuid=65534 --regid=65534 --clear-groups -- "$@"; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tintaro-instance.XXXXXX")
chmod 755 "$work"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "${0##*/}: $*" >&2; exit 1; }
# True while the process runs (a zombie has ended).
running() { [ -r "/proc/$1/status" ] && ! grep -q '^State:[[:space:]]*Z' "/proc/$1/status"; }
# listens PATH: waits until the socket at PATH exists, for at most $LIMIT s.
listens() {
  local end=$((SECONDS + LIMIT))
  until [ -S "$1" ]; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.02
  done
}

# The shared temporary folder, as /tmp is; the user's copy of the program keeps its settings
# beside it, and so does nobody's.
tmp=$work/tmp
mkdir -m 1777 "$tmp"
mkdir -m 700 "$work/root"
cp "$exe" "$work/root/tintaro"
mkdir -m 700 "$work/nobody"
cp "$exe" "$work/nobody/tintaro"
chown -R 65534:65534 "$work/nobody"
# The planted sockets' script where nobody reads it: the source tree may lie in a folder closed
# to other users.
install -m 644 "$here/planted-socket.py" "$work/planted-socket.py"

# socket_name UID SETTINGS: the socket's name for that user and settings file.
socket_name() {
  "$python" -c 'import hashlib, sys
print("tintaro-" + hashlib.sha256(sys.argv[1].encode() + b"\0" + sys.argv[2].encode()).hexdigest()[:24])' "$1" "$2"
}
name=$(socket_name 0 "$work/root/tintaro.ini")
mine=$tmp/tintaro-0 # the user's own folder of sockets

# The user's program and nobody's, with no runtime folder; run as "${tintaro[@]}" ARGS, so that
# a background one's $! is the program itself. The user's says "first-paint" once its window
# is up.
tintaro=(env -i PATH="$PATH" HOME="$work/root" TMPDIR="$tmp" QT_QPA_PLATFORM=offscreen
  TINTARO_PRINT_FIRST_PAINT=1 "$work/root/tintaro")
their_tintaro=(setpriv --reuid=65534 --regid=65534 --clear-groups -- env -i PATH="$PATH"
  HOME="$work/nobody" TMPDIR="$tmp" QT_QPA_PLATFORM=offscreen "$work/nobody/tintaro")
# ends ARGS...: runs the user's program, which must end by itself within $LIMIT s; sets $status,
# $out, $err.
ends() {
  status=0
  "${tintaro[@]}" "$@" >"$work/out" 2>"$work/err" &
  local pid=$! end=$((SECONDS + LIMIT))
  pids+=("$pid")
  while running "$pid" && [ "$SECONDS" -lt "$end" ]; do sleep 0.02; done
  if running "$pid"; then
    kill -KILL "$pid"
    fail "tintaro $* still runs after $LIMIT s: $(cat "$work/err")"
  fi
  wait "$pid" || status=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}
# runs_alone ARGS...: runs the user's program, which must put up its own window (it took no
# answer from elsewhere: that is settled before the window is made) and still run; then ends
# it; sets $out and $err.
runs_alone() {
  # Emptied first: the program opens them only once started, and until then they would still
  # show the last run's window.
  : >"$work/out"
  : >"$work/err"
  "${tintaro[@]}" "$@" >"$work/out" 2>"$work/err" &
  local pid=$! status=0 end=$((SECONDS + LIMIT))
  pids+=("$pid")
  until grep -q '^first-paint ' "$work/err"; do
    running "$pid" || break
    [ "$SECONDS" -lt "$end" ] || fail "tintaro $*: no window after $LIMIT s: $(cat "$work/err")"
    sleep 0.02
  done
  out=$(cat "$work/out")
  err=$(cat "$work/err")
  if ! running "$pid"; then
    wait "$pid" || status=$?
    fail "tintaro $* ended with status $status, printing «$out»: $err"
  fi
  kill -TERM "$pid"
  wait "$pid" || true
}
# plant [-u nobody] MODE ARGS...: a planted socket (planted-socket.py), once it listens.
plant() {
  local run=()
  if [ "${1:-}" = -u ]; then run=(setpriv --reuid=65534 --regid=65534 --clear-groups --); shift 2; fi
  local said="$work/planted.${#pids[@]}"
  : >"$said"
  "${run[@]}" "$python" "$work/planted-socket.py" "$@" >"$said" &
  pids+=($!)
  local end=$((SECONDS + LIMIT))
  until planted=$(head -n1 "$said"); [ -n "$planted" ]; do
    [ "$SECONDS" -lt "$end" ] || fail "the planted socket did not start ($*)"
    sleep 0.02
  done
}
unplant() {
  for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  pids=()
  find "$tmp" -mindepth 1 -delete
}
# Another user may make any name first in the shared folder, the Qt runtime folder's too.
as_nobody mkdir -m 777 "$tmp/runtime-root"

# 1. A socket another user planted at a name in the shared folder answers a colour: never read.
plant -u nobody answer "$tmp/$name" "0#DE AD BE"
runs_alone --pick
[[ "$out" != *"DE AD BE"* ]] || fail "printed the colour of another user's socket"
unplant

# 2. The user's own folder's name taken first by another user, in each way: refused with one
# line, and the program runs alone.
as_nobody mkdir -m 777 "$tmp/runtime-root"
for how in file open-folder closed-folder link; do
  case $how in
  file) as_nobody touch "$mine" ;;
  open-folder)
    as_nobody mkdir -m 777 "$mine"
    plant -u nobody answer "$mine/$name" "0#DE AD BE"
    ;;
  closed-folder) as_nobody mkdir -m 700 "$mine" ;;
  link)
    as_nobody mkdir -m 700 "$tmp/elsewhere"
    as_nobody ln -s "$tmp/elsewhere" "$mine"
    ;;
  esac
  runs_alone --pick
  [[ "$out" != *"DE AD BE"* ]] || fail "$how: printed the colour of another user's socket"
  [[ "$err" == *"Tintaro : le dossier « $mine »"*"tourne seul"* ]] || fail "$how: said «$err»"
  unplant
  as_nobody mkdir -m 777 "$tmp/runtime-root"
done

# 3. In the user's own folder, a socket whose listener runs as another user is not spoken to.
mkdir -m 700 "$mine"
plant answer-as 65534 "$mine/$name" "0#DE AD BE"
runs_alone --pick
[[ "$out" != *"DE AD BE"* ]] || fail "printed the colour of another user's listener"
[[ "$err" == *"un autre utilisateur écoute"* ]] || fail "said «$err» of another user's listener"
unplant

# 4. Silent sockets, another user's in the shared folder and a hung one of the user's own: the
# start gives up with one line.
as_nobody mkdir -m 777 "$tmp/runtime-root"
plant -u nobody silent "$tmp/$name"
mkdir -m 700 "$mine"
plant silent "$mine/$name"
ends
[ "$status" -eq 3 ] || fail "a silent socket: status $status, not 3"
[[ "$err" == *"n'a pas répondu"* ]] || fail "a silent socket: said «$err»"
unplant

# 5. A plain file and a lock planted by another user at the shared folder's names: the second
# start still hands over to the first.
as_nobody mkdir -m 777 "$tmp/runtime-root"
as_nobody touch "$tmp/$name" "$tmp/$name.lock"
"${tintaro[@]}" 2>"$work/first.err" &
first=$!
pids+=("$first")
listens "$mine/$name" || fail "the first Tintaro does not listen: $(cat "$work/first.err")"
ends
[ "$status" -eq 0 ] || fail "the second start did not hand over (status $status): $err"
kill -0 "$first" || fail "the first Tintaro is gone: $(cat "$work/first.err")"
unplant

# 6. Nobody's Tintaro answers nobody's starts, but not a connection of another user (root
# passes the folder's permissions).
"${their_tintaro[@]}" 2>"$work/nobody.err" &
pids+=($!)
theirs=$tmp/tintaro-65534/$(socket_name 65534 "$work/nobody/tintaro.ini")
listens "$theirs" || fail "nobody's Tintaro does not listen: $(cat "$work/nobody.err")"
said=$("$python" -c 'import socket, sys
s = socket.socket(socket.AF_UNIX); s.settimeout(float(sys.argv[2])); s.connect(sys.argv[1])
try:
    s.sendall(b"show\n")
    print(s.recv(16) or "closed")
except ConnectionError:  # hung up on before or after the request
    print("closed")
except socket.timeout:
    print("silent")' "$theirs" "$LIMIT")
[ "$said" = closed ] || fail "another user's request got $said, not a closed connection"
status=0
timeout -s KILL "$LIMIT" "${their_tintaro[@]}" || status=$?
[ "$status" -eq 0 ] || fail "nobody's second start did not hand over (status $status)"
unplant

# 7. 1,100 silent connections against a 1,024-descriptor limit, and against 20 where even the
# clients held at once run out of descriptors: the socket keeps serving. The sanitizers' runtime
# needs descriptors of its own (it probes memory through a pipe) and reports falsely without
# them: there, only the first.
limits=(1024)
[ -n "${LSAN_OPTIONS:-}" ] || limits+=(20)
for limit in "${limits[@]}"; do
  (ulimit -n "$limit" && exec "${tintaro[@]}") 2>"$work/first.err" &
  first=$!
  pids+=("$first")
  listens "$mine/$name" || fail "the first Tintaro does not listen: $(cat "$work/first.err")"
  plant flood "$mine/$name" 1100
  flooder=${pids[-1]}
  echo "limit $limit: the flood holds $planted connections"
  # A start meanwhile is answered, or says the running one did not answer; it never takes the
  # socket over as a second Tintaro.
  ends
  [ "$status" -eq 0 ] || [[ "$err" == *"n'a pas répondu"* ]] ||
    fail "limit $limit: a start during the flood ended with $status: $err"
  kill -KILL "$flooder"
  wait "$flooder" 2>/dev/null || true
  ends
  [ "$status" -eq 0 ] || fail "limit $limit: after the flood, the next start did not hand over" \
    "(status $status)"
  kill -0 "$first" || fail "limit $limit: the first Tintaro is gone: $(cat "$work/first.err")"
  unplant
done
echo "the instance socket trusts only the user and survives its floods"
