#!/usr/bin/env bash
# Where the real program keeps its settings: beside it in a folder of the user's own, whatever
# bytes the folder's name holds; in the user's folder when others may write beside it, the
# file planted there left alone. Usage: check-settings-place.sh TINTARO
set -euo pipefail
exe=$1
LIMIT=${TINTARO_TEST_LIMIT:-60}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../x11/x11-lib.sh" # running
work=$(mktemp -d "${TMPDIR:-/tmp}/tintaro-place.XXXXXX")
pid=""
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
  chmod -R u+rwx "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/runtime"
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config"
export TINTARO_PRINT_FIRST_PAINT=1
user_file="$work/config/Tintaro/tintaro.ini"

# Starts the copy in folder $1, waits for its first paint, closes it as the session would.
run() {
  # Emptied first: until the new program has opened it, the file still holds the last run's
  # stamp, which would be taken for this one's.
  : >"$work/err"
  "$1/tintaro" 2>"$work/err" &
  pid=$!
  local end=$((SECONDS + LIMIT))
  until grep -q '^first-paint' "$work/err"; do
    if [ "$SECONDS" -ge "$end" ] || ! running "$pid"; then
      echo "no window in $1"; cat "$work/err"; exit 1
    fi
    sleep 0.02
  done
  kill -TERM "$pid"
  wait "$pid"
  pid=""
}

# A folder name that is no UTF-8 (Latin-1 é): the file beside the program is read and written.
latin=$(printf '%s/caf\xe9' "$work")
mkdir -m 755 "$latin"
cp "$exe" "$latin/tintaro"
printf '[Colors]\nMain=123456\n' >"$latin/tintaro.ini"
run "$latin"
grep -q '^\[Window\]' "$latin/tintaro.ini" || { echo "settings beside a Latin-1 folder not written"; exit 1; }
grep -q '^Main=123456' "$latin/tintaro.ini" || { echo "settings beside a Latin-1 folder not read"; exit 1; }
[ ! -e "$user_file" ] || { echo "settings went to the user's folder"; exit 1; }

# A folder others may write to: the file there is never touched; the user's folder is used.
for mode in 1777 777 775; do
  shared="$work/shared$mode"
  mkdir "$shared"
  chmod "$mode" "$shared"
  cp "$exe" "$shared/tintaro"
  printf '[Colors]\nMain=654321\n' >"$shared/tintaro.ini"
  cp "$shared/tintaro.ini" "$work/planted"
  rm -f "$user_file"
  run "$shared"
  cmp -s "$shared/tintaro.ini" "$work/planted" || { echo "mode $mode: planted file written"; exit 1; }
  grep -q '^\[Window\]' "$user_file" || { echo "mode $mode: no settings in the user's folder"; exit 1; }
  if grep -q '^Main=654321' "$user_file"; then echo "mode $mode: planted file read"; exit 1; fi
done
echo "settings kept beside the program only in a folder of the user's own"
