#!/usr/bin/env bash
# Installs the build into a temporary prefix, as `make install PREFIX=...` does, and checks what
# a desktop needs from it: the exact file list, a menu entry and AppStream data that their
# validators accept and that agree with each other, icons of the size their folder names, and
# one version and release date in every document.
# Usage: check-install.sh BUILD_DIR INSTALLED_FILES VERSION RELEASE_DATE APP_ID HOMEPAGE
set -euo pipefail

build=$1
expected_list=$2
version=$3
release_date=$4
app_id=$5
homepage=$6

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >"$work/install.log" ||
    { cat "$work/install.log"; fail "cmake --install failed"; }

# Exactly the listed files: nothing missing, nothing stray (headers, test programs...).
grep -v '^#' "$expected_list" | sort >"$work/expected"
(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort) >"$work/actual"
diff -u "$work/expected" "$work/actual" || fail "installed files differ from $expected_list"
[ -x "$prefix/bin/tintaro" ] || fail "bin/tintaro is not executable"

desktop=$prefix/share/applications/$app_id.desktop
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml

desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
appstreamcli validate --no-net --strict "$metainfo" || fail "appstreamcli rejects $metainfo"
appstreamcli validate-tree --no-net "$prefix" || fail "appstreamcli rejects the installed tree"

# One value of the [Desktop Entry] group.
entry() {
    sed -n '/^\[Desktop Entry\]/,/^\[/p' "$desktop" | grep -m1 "^$1=" | cut -d= -f2- || true
}
while read -r key want; do
    got=$(entry "$key")
    [ "$got" = "$want" ] || fail "desktop entry $key is '$got', expected '$want'"
done <<EOF
Type Application
Name Tintaro
Exec $prefix/bin/tintaro
Icon $app_id
Categories Graphics;Utility;
StartupWMClass Tintaro
EOF
comment=$(entry Comment)
comment_fr=$(entry 'Comment\[fr\]')
[ -n "$comment" ] && [ -n "$comment_fr" ] && [ "$comment" != "$comment_fr" ] ||
    fail "the desktop entry needs an English and a different French comment"
# The action a desktop shortcut can be bound to: a pick at once.
[ "$(entry Actions)" = "pick;" ] || fail "the desktop entry offers no pick action"
action() { sed -n '/^\[Desktop Action pick\]/,/^\[/p' "$desktop" | grep -m1 "^$1=" | cut -d= -f2- || true; }
[ "$(action Exec)" = "$prefix/bin/tintaro --pick --copy" ] || fail "the pick action runs '$(action Exec)'"

# A prefix with characters the desktop file reserves: Exec quotes and escapes the path, and a
# desktop reads it back (GLib's parser, the one GNOME and most launchers use). Installed by the
# build's install script itself, so that the list of installed files (the install manifest,
# which the build folder's copy cannot show: a package being made beside this test rewrites it)
# is read as the install leaves it.
odd="$work/my \"odd\" \$prefix"
cat >"$work/install-odd.cmake" <<CMAKE
include("$build/cmake_install.cmake")
file(WRITE "$work/manifest" "\${CMAKE_INSTALL_MANIFEST_FILES}")
CMAKE
cmake -DCMAKE_INSTALL_PREFIX="$odd" -P "$work/install-odd.cmake" >"$work/install-odd.log" ||
    { cat "$work/install-odd.log"; fail "installing into '$odd' failed"; }
tr ';' '\n' <"$work/manifest" | grep -qxF "$odd/share/applications/$app_id.desktop" ||
    fail "the install manifest does not list the menu entry"
desktop-file-validate "$odd/share/applications/$app_id.desktop" ||
    fail "desktop-file-validate rejects the entry installed under '$odd'"
argv=$(/usr/bin/python3 - "$odd/share/applications/$app_id.desktop" <<'PY'
import sys
from gi.repository import Gio
info = Gio.DesktopAppInfo.new_from_filename(sys.argv[1])
from gi.repository import GLib
ok, args = GLib.shell_parse_argv(info.get_commandline())
print(args[0])
PY
) || fail "the entry installed under '$odd' cannot be parsed"
[ "$argv" = "$odd/bin/tintaro" ] || fail "the entry under '$odd' runs '$argv'"
[ "$(action 'Name\[fr\]')" = "Choisir une couleur" ] || fail "the pick action's French name"

# The AppStream component names this entry, the program and this release.
xml() { xmllint --xpath "$1" "$metainfo" 2>/dev/null || true; }
while read -r query want; do
    got=$(xml "$query")
    [ "$got" = "$want" ] || fail "metainfo $query is '$got', expected '$want'"
done <<EOF
string(/component/id) $app_id
string(/component/launchable[@type='desktop-id']) $app_id.desktop
string(/component/provides/binary) tintaro
string(/component/releases/release[1]/@version) $version
string(/component/releases/release[1]/@date) $release_date
string(/component/url[@type='homepage']) $homepage
EOF
[ -n "$(xml 'string(/component/screenshots/screenshot[1]/caption[not(@xml:lang)])')" ] ||
    fail "the screenshot has no caption"

# Each PNG is as large as its folder says (width and height from the IHDR chunk).
for png in "$prefix"/share/icons/hicolor/*x*/apps/$app_id.png; do
    size=$(basename "$(dirname "$(dirname "$png")")")
    dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{printf "%dx%d", $3*256+$4, $7*256+$8}')
    [ "$dims" = "$size" ] || fail "$png is $dims, expected $size"
done
xmllint --noout "$prefix/share/icons/hicolor/scalable/apps/$app_id.svg" ||
    fail "the scalable icon is not well-formed SVG"

# The man page and the changelog carry the same version and date.
man=$(zcat "$prefix/share/man/man1/tintaro.1.gz")
[ "$(sed -n 2p <<<"$man")" = ".TH TINTARO 1 \"$release_date\" \"Tintaro $version\" \"Commandes de l'utilisateur\"" ] ||
    fail "the man page's title line names another version or date: $(sed -n 2p <<<"$man")"
changelog=$(zcat "$prefix/share/doc/tintaro/changelog.gz")
[ "$(sed -n '1s/^tintaro (\([^)]*\)).*/\1/p' <<<"$changelog")" = "$version" ] ||
    fail "the changelog's first entry is not version $version"
trailer=$(grep -m1 '^ -- ' <<<"$changelog" | sed 's/.*>  //')
[ "$trailer" = "$(TZ=UTC date -R -d "$release_date")" ] ||
    fail "the changelog's date '$trailer' is not $release_date"

# The man page is French, in UTF-8: man reads its encoding from its first line.
[ "$(sed -n 1p <<<"$man")" = '.\" -*- coding: UTF-8 -*-' ] ||
    fail "the man page does not say it is UTF-8 on its first line"
page=$work/tintaro.1
zcat "$prefix/share/man/man1/tintaro.1.gz" >"$page"
# Read as on a UTF-8 terminal from here on.
export LC_ALL=C.UTF-8
# As man shows it (preconv turning the accented letters into troff's own), on 80 columns.
rendered=$(MANWIDTH=80 man -l "$page" | sed 's/\x1b\[[0-9;]*m//g; s/.\x08//g')
for section in NOM SYNOPSIS DESCRIPTION OPTIONS FORMES "ÉTATS DE SORTIE" FICHIERS EXEMPLES; do
    grep -qx "$section" <<<"$rendered" || fail "the man page has no section '$section'"
done
[ "$(wc -L <<<"$rendered")" -le 80 ] ||
    fail "the man page is wider than 80 columns: $(grep -E '.{81}' <<<"$rendered")"

# The man page documents the command line, every form and every exit status.
rendered=$(preconv -e UTF-8 "$page" | groff -man -rLL=400n -rHY=0 -Tutf8 -P-cbou 2>/dev/null)
for want in -- --pick --copy --format --help --version css-hex css-rgb css-hsl oklch \
        "une seconde après chaque changement" XDG_RUNTIME_DIR "130 pour SIGINT" \
        "couleur=\$(tintaro --pick --format css-hex)" "tintaro --pick --copy"; do
    grep -qF -e "$want" <<<"$rendered" || fail "the man page does not mention '$want'"
done
for status in 0 1 2 3 4; do
    grep -qE "^ +$status +[[:upper:]]" <<<"$rendered" ||
        fail "the man page does not explain status $status"
done
grep -qxE ' +128 \+ n' <<<"$rendered" || fail "the man page does not explain the signals' statuses"

# The man page renders without a warning, as troff and as lintian read it.
warnings=$(preconv -e UTF-8 "$page" | groff -man -ww -z 2>&1)
[ -z "$warnings" ] || fail "the man page has troff warnings: $warnings"
warnings=$(MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man warns about the man page: $warnings"

echo "install tree OK"
