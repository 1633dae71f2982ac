#!/usr/bin/env python3
"""scripts/check-includes on small trees made here, with the project's own table of rooms: each
case is one file and its include, and whether the check must pass or name the file's line.

Usage: check_includes_test.py SCRIPT ARCHITECTURE_MD
"""

import contextlib
import importlib.machinery
import importlib.util
import io
import pathlib
import shutil
import sys
import tempfile

CASES = [
    # (what, file, include, expected): "pass", "fail" (a fault at FILE:2) or "unlisted"
    ("a part includes the core and the widgets", "src/palette/A.cpp", '"widgets/Badge.h"', "pass"),
    ("a part includes its own folder", "src/editor/A.cpp", '"editor/ColorEditor.h"', "pass"),
    ("the window includes its parts", "src/window/A.cpp", '"panels/Panels.h"', "pass"),
    ("a file of its folder, without one", "src/titlebar/A.cpp", '"TitleBar.h"', "pass"),
    ("a part includes the window", "src/palette/A.cpp", '"window/TintaroMain.h"', "fail"),
    ("a part includes another part", "src/editor/A.cpp", '"palette/PaletteRow.h"', "fail"),
    ("the core includes a widget", "src/core/A.cpp", '"widgets/Badge.h"', "fail"),
    ("the platform includes the window", "src/platform/A.cpp", '"window/TintaroMain.h"', "fail"),
    ("xcb in the X11 folder", "src/platform/x11/A.cpp", "<xcb/xcb.h>", "pass"),
    ("xcb elsewhere in the platform", "src/platform/A.cpp", "<xcb/xcb.h>", "fail"),
    ("xcb in a part", "src/picker/A.cpp", "<xcb/xcb.h>", "fail"),
    ("wayland-client in the Wayland folder", "src/platform/wayland/A.cpp", "<wayland-client.h>", "pass"),
    ("wayland-client in the X11 folder", "src/platform/x11/A.cpp", "<wayland-client.h>", "fail"),
    ("a Qt header anywhere", "src/widgets/A.cpp", "<QWidget>", "pass"),
    ("a folder the table does not have", "src/newpart/A.cpp", '"core/Color.h"', "unlisted"),
]


def run(check, root: pathlib.Path):
    """The check's exit code and what it wrote, for the tree at root."""
    out = io.StringIO()
    sys.argv = ["check-includes", str(root)]
    with contextlib.redirect_stdout(out), contextlib.redirect_stderr(out):
        try:
            code = check.main()
        except SystemExit as stop:
            code = 1 if stop.code else 0
            if isinstance(stop.code, str):
                out.write(stop.code)
    return code, out.getvalue()


def tree(base: pathlib.Path, doc_text: str, file: str, include: str) -> pathlib.Path:
    root = base / "tree"
    shutil.rmtree(root, ignore_errors=True)
    (root / "docs").mkdir(parents=True)
    (root / "docs" / "ARCHITECTURE.md").write_text(doc_text, encoding="utf-8")
    (root / "src" / "core").mkdir(parents=True)
    (root / "src" / "core" / "Color.cpp").write_text('#include "core/Color.h"\n')
    source = root / file
    source.parent.mkdir(parents=True, exist_ok=True)
    source.write_text(f"// a case\n#include {include}\n")
    return root


def main() -> int:
    loader = importlib.machinery.SourceFileLoader("check_includes", sys.argv[1])
    module_spec = importlib.util.spec_from_loader("check_includes", loader)
    check = importlib.util.module_from_spec(module_spec)
    loader.exec_module(check)
    doc_text = pathlib.Path(sys.argv[2]).read_text(encoding="utf-8")
    failures = 0
    with tempfile.TemporaryDirectory() as base:
        base = pathlib.Path(base)
        for what, file, include, expected in CASES:
            code, out = run(check, tree(base, doc_text, file, include))
            where = f"{file}:2: " if expected == "fail" else f"{file}: in no folder"
            if expected == "pass":
                ok = code == 0
            else:
                ok = code == 1 and any(line.startswith(where) for line in out.splitlines())
            print(("ok: " if ok else "FAIL: ") + what + ("" if ok else f": exit {code}: {out}"))
            failures += not ok
        # A document without the table checks nothing: refused.
        code, _ = run(check, tree(base, "# No table\n", "src/core/A.cpp", '"core/Color.h"'))
        print(("ok: " if code else "FAIL: ") + "a document without the table")
        failures += not code
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
