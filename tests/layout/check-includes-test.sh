#!/bin/bash
# scripts/check-includes on small trees made here, with the project's own table of rooms: each
# case is one file and its include, and whether the check must pass or name the file's line.
set -u
script=$1
doc=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

failures=0
# check NAME FILE INCLUDE EXPECT: EXPECT is "pass", "fail" (the fault names FILE:2), or
# "unlisted" (the fault names FILE as in no folder of the table).
check() {
    local name=$1 file=$2 include=$3 expect=$4
    rm -rf "$tmp/tree"
    mkdir -p "$tmp/tree/docs" "$tmp/tree/src/core" "$(dirname "$tmp/tree/$file")"
    cp "$doc" "$tmp/tree/docs/ARCHITECTURE.md"
    echo '#include "core/Color.h"' >"$tmp/tree/src/core/Color.cpp"
    printf '// %s\n#include %s\n' "$name" "$include" >"$tmp/tree/$file"
    local out rc where="2: "
    [ "$expect" = unlisted ] && where=" in no folder"
    out=$(python3 "$script" "$tmp/tree" 2>&1)
    rc=$?
    if [ "$expect" = pass ] && [ $rc -ne 0 ]; then
        echo "FAIL: $name: refused: $out"
        failures=$((failures + 1))
    elif [ "$expect" != pass ] && { [ $rc -ne 1 ] || ! grep -q "^$file:$where" <<<"$out"; }; then
        echo "FAIL: $name: rc $rc, expected a fault at $file:$where $out"
        failures=$((failures + 1))
    else
        echo "ok: $name"
    fi
}

check "a part includes the core and the widgets" src/palette/A.cpp '"widgets/Badge.h"' pass
check "a part includes its own folder" src/editor/A.cpp '"editor/ColorEditor.h"' pass
check "the window includes its parts" src/window/A.cpp '"panels/Panels.h"' pass
check "a file of its folder, without one" src/titlebar/A.cpp '"TitleBar.h"' pass
check "a part includes the window" src/palette/A.cpp '"window/TintaroMain.h"' fail
check "a part includes another part" src/editor/A.cpp '"palette/PaletteRow.h"' fail
check "the core includes a widget" src/core/A.cpp '"widgets/Badge.h"' fail
check "the platform includes the window" src/platform/A.cpp '"window/TintaroMain.h"' fail
check "xcb in the X11 folder" src/platform/x11/A.cpp '<xcb/xcb.h>' pass
check "xcb elsewhere in the platform" src/platform/A.cpp '<xcb/xcb.h>' fail
check "xcb in a part" src/picker/A.cpp '<xcb/xcb.h>' fail
check "wayland-client in the Wayland folder" src/platform/wayland/A.cpp '<wayland-client.h>' pass
check "wayland-client in the X11 folder" src/platform/x11/A.cpp '<wayland-client.h>' fail
check "a Qt header anywhere" src/widgets/A.cpp '<QWidget>' pass
check "a folder the table does not have" src/newpart/A.cpp '"core/Color.h"' unlisted

# A table without rows checks nothing: refused.
rm -rf "$tmp/tree" && mkdir -p "$tmp/tree/docs" "$tmp/tree/src/core"
echo "# No table" >"$tmp/tree/docs/ARCHITECTURE.md"
echo '#include "core/Color.h"' >"$tmp/tree/src/core/Color.cpp"
if python3 "$script" "$tmp/tree" >/dev/null 2>&1; then
    echo "FAIL: a document without the table passed"
    failures=$((failures + 1))
else
    echo "ok: a document without the table"
fi

exit $((failures > 0))
