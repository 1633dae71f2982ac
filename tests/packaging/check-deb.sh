#!/usr/bin/env bash
# Builds the Debian package from the build folder, inspects it (fields, dependencies, contents,
# lintian), checks that apt-get would install it here, then unpacks it into a private folder and
# starts the unpacked program as an ordinary user under Xvfb until its window shows, and closes
# that window as a desktop would. Nothing is installed: the machine is left as it was found,
# whether or not a Tintaro package is installed on it.
# With --window, also checks what comes from the main window's code: the window's icon and the
# settings kept in the user's configuration folder and read back at the next start.
# Usage: check-deb.sh BUILD_DIR CLOSE_WINDOW INSTALLED_FILES APP_ID HOMEPAGE [--window]
# Exit code 77 (skipped) only when neither root nor password-less sudo is at hand (starting the
# program as another user needs them).
set -euo pipefail

build=$(realpath "$1")
close_window=$(realpath "$2")
expected_list=$3
app_id=$4
homepage=$5
check_window=${6:-}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    if sudo -n true 2>/dev/null; then
        sudo=(sudo -n)
    else
        echo "SKIP: installing a package needs root or password-less sudo"
        exit 77
    fi
fi
work=$(mktemp -d)
chmod 755 "$work"
app_pid=
xvfb_pid=
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    "${sudo[@]}" rm -rf "$work"
}
trap cleanup EXIT

# --- Build and inspect the package ---------------------------------------------------------
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >cpack.log 2>&1) ||
    { cat "$work/cpack.log"; fail "cpack failed"; }
debs=("$work"/pkg/tintaro_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single tintaro_*.deb"
deb=${debs[0]}
echo "package: $(basename "$deb")"

field() { dpkg-deb --field "$deb" "$1"; }
while read -r name want; do
    got=$(field "$name")
    [ "$got" = "$want" ] || fail "control field $name is '$got', expected '$want'"
done <<EOF
Package tintaro
Architecture $(dpkg --print-architecture)
Section graphics
Homepage $homepage
EOF
dpkg-deb --info "$deb"

# Every library the packaged program links must come from a package it depends on.
dpkg-deb -x "$deb" "$work/root"
depends=$(field Depends)
# Qt's wayland platform, loaded in a Wayland session, is named by no library.
grep -Eq '(^|, )qt6-wayland( |,|$)' <<<"$depends" || fail "Depends lacks qt6-wayland: $depends"
while read -r soname; do
    path=$(ldconfig -p | awk -v lib="$soname" '$1 == lib && $NF ~ /^\// && !p { p = $NF } END { print p }')
    [ -n "$path" ] || fail "cannot find $soname, which the program links"
    owner=
    for candidate in "$path" "$(realpath "$path")" "${path#/usr}" "/usr$path"; do
        if owner=$(dpkg-query -S "$candidate" 2>/dev/null | sed -n '1s/:.*//p'); then break; fi
    done
    [ -n "$owner" ] || fail "no Debian package owns $path"
    packages=$(sed 's/([^)]*)//g; s/ //g' <<<"$depends" | tr ',|' '\n\n')
    grep -Fxq "$owner" <<<"$packages" ||
        fail "Depends lacks $owner, which provides $soname: $depends"
done < <(readelf -d "$work/root/usr/bin/tintaro" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')

# The contents: the installed files under /usr, owned by root, with the usual modes.
dpkg-deb --contents "$deb" >"$work/contents"
grep -v '^#' "$expected_list" | sed 's|^|./usr/|' | sort >"$work/expected"
awk '$6 !~ /\/$/ { print $6 }' "$work/contents" | sort >"$work/actual"
diff -u "$work/expected" "$work/actual" || fail "package contents differ from $expected_list"
awk '$2 != "root/root" { print "owner " $2 ": " $6 }
     $6 ~ /\/$/ && $1 != "drwxr-xr-x" { print "mode " $1 ": " $6 }
     $6 == "./usr/bin/tintaro" && $1 != "-rwxr-xr-x" { print "mode " $1 ": " $6 }
     $6 !~ /\/$/ && $6 != "./usr/bin/tintaro" && $1 != "-rw-r--r--" { print "mode " $1 ": " $6 }' \
    "$work/contents" >"$work/bad-modes"
[ ! -s "$work/bad-modes" ] || { cat "$work/bad-modes"; fail "wrong owners or modes in the package"; }

if [ "$check_window" != --window ]; then
    lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian reports errors"
fi

# --- apt-get would install it: every dependency can be had ---------------------------------
# (--simulate only resolves; a Tintaro already installed here is left alone).
apt-get install --simulate --no-install-recommends --reinstall "$deb" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log"; fail "apt-get cannot install the package"; }
grep -q '^Inst tintaro ' "$work/apt.log" || { cat "$work/apt.log"; fail "apt-get would not install tintaro"; }
root=$work/root
[ -x "$root/usr/bin/tintaro" ] || fail "the package holds no /usr/bin/tintaro"

# --- Start it under Xvfb as an ordinary user who cannot write /usr/bin ---------------------
Xvfb -displayfd 3 -screen 0 1920x1080x24 -noreset -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
DISPLAY=:$(cat "$work/display")
export DISPLAY

user=nobody
group=$(id -gn "$user")
home=$work/home
mkdir -p "$home/runtime"
chmod 700 "$home/runtime"
"${sudo[@]}" chown -R "$user:$group" "$home"

start_app() {
    "${sudo[@]}" setpriv --reuid="$user" --regid="$group" --clear-groups \
        env -i PATH=/usr/bin:/bin HOME="$home" DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$home/runtime" \
        XDG_CONFIG_HOME="$home/config" LANG=C.UTF-8 "$root/usr/bin/tintaro" >"$work/app.log" 2>&1 &
    app_pid=$!
    window=
    for _ in $(seq 150); do
        kill -0 "$app_pid" 2>/dev/null || { cat "$work/app.log"; fail "tintaro exited at start"; }
        window=$(xdotool search --onlyvisible --name '^Tintaro$' 2>/dev/null | sed -n 1p) || true
        [ -n "$window" ] && break
        sleep 0.2
    done
    [ -n "$window" ] || { cat "$work/app.log"; fail "no Tintaro window showed within 30 s"; }
}

# Closes the window as the task bar does and waits for the program to end by itself.
close_app() {
    "$close_window" "$window" || fail "could not ask the window to close"
    for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$app_pid" 2>/dev/null; then fail "tintaro did not end when its window closed"; fi
    status=0
    wait "$app_pid" || status=$?
    app_pid=
    [ "$status" -eq 0 ] || { cat "$work/app.log"; fail "tintaro ended with status $status"; }
}

start_app
echo "window $window shows"

# The desktop links the window to its menu entry through the window's class.
wm_class=$(xprop -id "$window" WM_CLASS | sed -n 's/.*= "\(.*\)", "\(.*\)"/\2/p')
startup_class=$(sed -n 's/^StartupWMClass=//p' "$root/usr/share/applications/$app_id.desktop")
[ -n "$wm_class" ] && [ "$wm_class" = "$startup_class" ] ||
    fail "window class '$wm_class' does not match StartupWMClass '$startup_class'"
# The entry names the installed program by its full path (KWin trusts no other).
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/$app_id.desktop" | head -1)
[ "$exec_line" = /usr/bin/tintaro ] || fail "the package's menu entry runs '$exec_line'"

if [ "$check_window" = --window ]; then
    icon=$(xprop -id "$window" _NET_WM_ICON)
    grep -q 'Icon (' <<<"$icon" || fail "the window carries no icon"
fi

close_app

if [ "$check_window" = --window ]; then
    # The settings went to the user's configuration folder; a place written there is read back.
    mapfile -t inis < <("${sudo[@]}" find "$home/config" -name '*.ini' 2>/dev/null)
    [ ${#inis[@]} -eq 1 ] || fail "expected one settings file under \$XDG_CONFIG_HOME, found ${#inis[@]}"
    "${sudo[@]}" grep -q '^\[Window\]' "${inis[0]}" || fail "${inis[0]} has no [Window] section"
    "${sudo[@]}" sed -i -e 's/^Left=.*/Left=100/' -e 's/^Top=.*/Top=50/' -e 's/^Width=.*/Width=400/' \
        "${inis[0]}"
    start_app
    geometry=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ { x = $NF }
        /Absolute upper-left Y/ { y = $NF } /Width:/ { w = $NF } /Height:/ { h = $NF }
        END { print x "," y " " w "x" h }')
    [ "$geometry" = "100,50 400x320" ] ||
        fail "the window is at $geometry, not where the settings file put it (100,50 400x320)"
    close_app
fi

echo "package OK"
