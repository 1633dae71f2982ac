#!/usr/bin/env bash
# `tintaro --pick --copy` natively on headless sway: Return prints the colour and puts it in the
# clipboard, where real clients (wl-paste, and xclip through sway's Xwayland) still find it once
# the program has gone; another
# program setting or emptying the clipboard ends the background keeper, which says why in its log.
# Usage: pick-copy.sh TINTARO WL-DRIVE
exe=$1 drive=$2
source "$(dirname "$0")/program-lib.sh"
for tool in wl-paste wl-copy xclip xmessage; do
  command -v $tool >/dev/null || fail "$tool is missing (scripts/install-deps test installs it)"
done
[ -n "${DISPLAY:-}" ] || fail "no Xwayland: run under scripts/with-sway --xwayland"
P="100 650"
read -r px py <<<"$P"
want="#$(coord $px $py | tr 'A-F' 'a-f')"

# The processes that run the program's copy (the keeper, once the program has ended).
keepers() {
  local p
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/exe" 2>/dev/null)" = "$run/tintaro" ] && echo "${p#/proc/}"
  done
  return 0
}
paste() { timeout 5 wl-paste --no-newline "$@" || echo "(wl-paste failed: $?)"; }
# The keepers tell what they did and why they ended.
export TINTARO_KEEPER_LOG="$work/keeper.log"
# Waits until no keeper runs.
keepers_gone() { # WHY
  local deadline=$((SECONDS + LIMIT))
  while [ -n "$(keepers)" ]; do
    ((SECONDS < deadline)) || fail "the keeper ($(keepers)) still runs $1"
    sleep 0.05
  done
}
program_args=(--pick --copy --format css-hex)
start_program "[Colors]
Main=ABCDEF"
check_outside_window "$P"
press_when_ready "$KEY_ENTER"
ended 0
[ "$(cat "$run/stdout")" = "$want" ] || fail "printed '$(cat "$run/stdout")', not '$want'"
keeper=$(keepers)
[ -n "$keeper" ] || fail "no background keeper once the program has gone"
[ "$(cat "/proc/$keeper/comm")" = tintaro-keeper ] || fail "the keeper is named '$(cat "/proc/$keeper/comm")'"
got=$(paste)
[ "$got" = "$want" ] || fail "wl-paste gave '$got', not '$want'"
got=$(paste --type text/plain)
[ "$got" = "$want" ] || fail "wl-paste --type text/plain gave '$got', not '$want'"
# An X11 program pastes it as well: sway hands the clipboard to Xwayland while an X11 window
# has the focus.
xmessage "an X11 window" 2>/dev/null &
pids+=("$!")
wait_window Xmessage
swaymsg '[class="Xmessage"] focus' >/dev/null
deadline=$((SECONDS + LIMIT))
until swaymsg -t get_tree | jq -e 'any(.. | objects; .focused? == true and .window_properties?.class? == "Xmessage")' >/dev/null; do
  ((SECONDS < deadline)) || fail "the X11 window did not get the focus"
  sleep 0.05
done
got=$(timeout 5 xclip -o -selection clipboard 2>&1 || true)
[ "$got" = "$want" ] || fail "xclip gave '$got', not '$want'"
note "--pick --copy: '$want' pasted by Wayland and X11 programs after the program has gone"

# Another program sets the clipboard: the keeper ends.
wl-copy --foreground autre &
copier=$!
pids+=("$copier")
keepers_gone "after another program set the clipboard"
got=$(paste)
[ "$got" = autre ] || fail "wl-paste gave '$got', not the other program's text"
kill "$copier" 2>/dev/null || true
said=$(keeper_said "$keeper")
[ "$said" = "texte reçu (7 octets)
presse-papier gardé (data-control)
collé : text/plain;charset=utf-8
collé : text/plain
collé : text/plain;charset=utf-8
fin : un autre programme a mis son texte dans le presse-papier" ] || fail "the keeper's log: $said"
note "another program's clipboard: the keeper ended, and said so"

# Handed to a running Tintaro: the colour reaches the clipboard all the same (a compositor takes
# the running one's clipboard only with the keyboard's focus, which the overlay held: the second
# start's keeper sets it).
program_args=()
start_program "[Colors]
Main=ABCDEF"
first=$pid
# (under the leak checker, traced as launch_program traces the program)
traced=()
if [ -n "${LSAN_OPTIONS:-}" ]; then
  traced=(ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0")
fi
env -u QT_QPA_PLATFORM TINTARO_TEST_EVENTS=1 "${traced[@]}" "$run/tintaro" --pick --copy --format css-rgb \
  >"$run/second.out" 2>"$run/second.err" &
second=$!
pids+=("$second")
# The running Tintaro starts the session: the key goes to it.
press_when_ready "$KEY_ENTER"
status=0
wait "$second" || status=$?
[ "$status" -eq 0 ] || fail "the second start ended with status $status: $(cat "$run/second.err")"
want="rgb($((px & 255)) $((py & 255)) $((0x80 | (px >> 8) | ((py >> 8) << 3))))"
[ "$(cat "$run/second.out")" = "$want" ] || fail "the second start printed '$(cat "$run/second.out")'"
got=$(paste)
[ "$got" = "$want" ] || fail "handed over: wl-paste gave '$got', not '$want'"
kill -0 "$first" || fail "the running Tintaro has gone"
stop_program
note "handed to a running Tintaro: '$want' pasted"

# Another program empties the clipboard: the keeper ends and says so.
keeper=$(keepers)
[ -n "$keeper" ] || fail "no keeper holds the handed-over colour"
wl-copy --clear
keepers_gone "after another program emptied the clipboard"
[ "$(keeper_said "$keeper" | tail -1)" = "fin : un autre programme a vidé le presse-papier" ] ||
  fail "the keeper's log: $(keeper_said "$keeper")"
note "the clipboard emptied: the keeper ended, and said so"

# Escape: nothing printed, nothing kept, no keeper.
program_args=(--pick --copy)
start_program "[Colors]
Main=ABCDEF"
press_when_ready "$KEY_ESC"
ended 1
keepers_gone "after Escape"
grep -q "tintaro-keeper\[[0-9]*\] fin : aucun texte donné$" "$TINTARO_KEEPER_LOG" ||
  fail "the keeper did not say it was given nothing: $(tail -2 "$TINTARO_KEEPER_LOG")"
echo "pick-copy: ok"
