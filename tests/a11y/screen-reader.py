#!/usr/bin/python3
"""What a screen reader sees of the running program, read over the AT-SPI bus.

Walks the registry's desktop for the application named "Tintaro", checks its window and a few
controls against the colours of the settings file it started with, then moves the red slider
with a real click (xdotool, at the place the slider gives for itself) and checks that the value
change is announced and that every control showing the colour tells the new value, and that
slot 1's description (its values and its contrast with the main colour) follows. Then it goes
once round the window with Tab (xdotool), recording the focus as it is announced, and presses
Return on slot 1, whose colour becomes the main colour. The title bar's logo is nowhere in the
tree; its message line is a label named "Message", empty at start, whose description tells the
message a double-click on the main colour then shows (that colour is already in slot 1).

  screen-reader.py MAIN PALETTE1 [--wait SECONDS] [--ready FILE]
    MAIN      the main colour the program started with, RRGGBB
    PALETTE1  the colour in palette slot 1 (slot 2 is empty), RRGGBB
    --ready   a file created once it listens: start the program then

Prints what it checked; on the first fault, says what differs and exits 1.
"""
import argparse
import subprocess
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

APP = "Tintaro"


def fail(text):
    print(f"screen-reader: {text}", file=sys.stderr, flush=True)
    sys.exit(1)


def say(text):
    print(f"screen-reader: {text}", flush=True)


def hex_text(rgb):
    return " ".join(f"{c:02X}" for c in rgb)


def parse_rgb(text):
    return tuple(int(text[i : i + 2], 16) for i in (0, 2, 4))


def pump(seconds, until):
    """Runs the main loop (which delivers AT-SPI events) until until() or the time is up."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while not until() and time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        if not until():
            time.sleep(0.02)
    return until()


def find_app(seconds):
    desktop = Atspi.get_desktop(0)
    found = []

    def look():
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_name() == APP:
                found.append(app)
                return True
        return False

    if not pump(seconds, look):
        names = [desktop.get_child_at_index(i).get_name() for i in range(desktop.get_child_count())]
        fail(f"no application named {APP!r} on the registry's desktop after {seconds} s "
             f"(applications there: {names})")
    return found[0]


def walk(node, out, depth=0):
    """Every accessible under node, depth first, with no more than a few thousand in all."""
    if node is None or depth > 20 or len(out) > 5000:
        return
    out.append(node)
    for i in range(node.get_child_count()):
        walk(node.get_child_at_index(i), out, depth + 1)


class Tree:
    def __init__(self, app):
        self.app = app
        self.nodes = []
        walk(app, self.nodes)

    def find(self, role, name):
        """The only accessible with this role and name; a fault if there is none or several."""
        hits = [n for n in self.nodes if n.get_role() == role and n.get_name() == name]
        if len(hits) != 1:
            seen = sorted({f"{n.get_role_name()} {n.get_name()!r}" for n in self.nodes
                           if n.get_name()})
            fail(f"{len(hits)} {Atspi.role_get_name(role)} named {name!r} in the tree, not 1; "
                 f"named accessibles: {seen}")
        return hits[0]


def interface(node, name):
    if name not in node.get_interfaces():
        fail(f"{node.get_role_name()} {node.get_name()!r} has no {name} interface")


def value_of(node):
    interface(node, "Value")
    return (Atspi.Value.get_current_value(node), Atspi.Value.get_minimum_value(node),
            Atspi.Value.get_maximum_value(node))


def text_of(node):
    interface(node, "Text")
    return Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))


def actions_of(node):
    interface(node, "Action")
    with warnings.catch_warnings():  # its replacement is not in every libatspi's bindings
        warnings.simplefilter("ignore", DeprecationWarning)
        return [Atspi.Action.get_action_name(node, i)
                for i in range(Atspi.Action.get_n_actions(node))]


def extents_of(node):
    interface(node, "Component")
    e = Atspi.Component.get_extents(node, Atspi.CoordType.SCREEN)
    return e.x, e.y, e.width, e.height


def showing(node):
    return node.get_state_set().contains(Atspi.StateType.SHOWING)


def expect(what, got, want):
    if got != want:
        fail(f"{what} is {got!r}, not {want!r}")


def check_colour(tree, rgb, when):
    """The sliders, the spin boxes and both text fields all tell rgb."""
    for name, part in zip(("Rouge", "Vert", "Bleu"), rgb):
        expect(f"the slider {name!r} {when}", value_of(tree.find(Atspi.Role.SLIDER, name)),
               (float(part), 0.0, 255.0))
        expect(f"the spin box {name!r} {when}",
               value_of(tree.find(Atspi.Role.SPIN_BUTTON, name))[0], float(part))
    expect(f"the RGB Hexa field {when}",
           text_of(tree.find(Atspi.Role.TEXT, "Couleur en RGB Hexa")), hex_text(rgb))
    # The RGB field writes each part on three digits.
    shown = text_of(tree.find(Atspi.Role.TEXT, "Couleur en RGB"))
    try:
        parts = tuple(int(p) for p in shown.split(","))
    except ValueError:
        parts = None
    expect(f"the RGB field {when} ({shown!r})", parts, tuple(rgb))


def srgb_linear(c):
    c /= 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def contrast(a, b):
    """The WCAG 2 ratio of two RGB triples, 1 to 21."""
    la, lb = (0.2126 * srgb_linear(r) + 0.7152 * srgb_linear(g) + 0.0722 * srgb_linear(b)
              for r, g, b in (a, b))
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def check_slot_description(tree, slot_rgb, main_rgb, when):
    """Slot 1 tells its values and its contrast with the main colour (colours kept away from
    the rounding and the thresholds, so the figure is plain)."""
    node = tree.find(Atspi.Role.PUSH_BUTTON, f"Emplacement 1, {hex_text(slot_rgb)}")
    said = node.get_description()
    start = f"RGB Hexa {hex_text(slot_rgb)} ; RGB {slot_rgb[0]}, {slot_rgb[1]}, {slot_rgb[2]} ;"
    ratio = f"{contrast(slot_rgb, main_rgb):.1f}".replace(".", ",")
    end = f"Contraste {ratio}:1"
    if not said.startswith(start) or f"; {end}" not in said or \
            not said.endswith("avec la couleur principale"):
        fail(f"slot 1's description {when} is {said!r}; wanted {start!r} ... {end!r} ... "
             "'avec la couleur principale'")


def check_title_bar(tree):
    """The logo, a picture that says nothing, is not in the tree: nothing stands left of the
    program's name in the title bar, and no picture goes unnamed. The message line has its name
    while it is empty."""
    cx, cy, _, ch = extents_of(tree.find(Atspi.Role.LABEL, APP))

    def left_of_name(node):
        x, y, w, h = extents_of(node)
        return x + w <= cx and y + h <= cy + ch

    before = [f"{n.get_role_name()} {n.get_name()!r}" for n in tree.nodes
              if "Component" in n.get_interfaces() and showing(n) and left_of_name(n)]
    if before:
        fail(f"the title bar holds {before} left of the program's name")
    unnamed = [n.get_role_name() for n in tree.nodes
               if n.get_role() == Atspi.Role.IMAGE and not n.get_name()]
    if unnamed:
        fail(f"{len(unnamed)} picture(s) without a name in the tree")
    line = tree.find(Atspi.Role.LABEL, "Message")
    expect("the empty message line's description", line.get_description(), "")
    return line


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("main")
    parser.add_argument("palette1")
    parser.add_argument("--wait", type=float, default=10.0)
    parser.add_argument("--ready", help="a file to create once listening")
    args = parser.parse_args()
    rgb = parse_rgb(args.main)

    # Listen before the program starts, as a screen reader that runs already does: the program
    # asks the registry at its start which events someone listens to, and sends only those.
    changes = []

    def on_value(event):
        source = event.source
        if source is not None:
            changes.append(f"{source.get_role_name()} {source.get_name()!r}")

    listener = Atspi.EventListener.new(on_value)
    if not listener.register("object:property-change:accessible-value"):
        fail("the value-change listener could not be registered")
    if args.ready:
        open(args.ready, "w").close()

    app = find_app(args.wait)
    say(f"found the application {APP!r} on the registry's desktop")
    tree = Tree(app)

    # The window: one top-level child named after the program, on screen with a real size.
    windows = [app.get_child_at_index(i) for i in range(app.get_child_count())]
    named = [w for w in windows if w is not None and w.get_name() == APP]
    if len(named) != 1:
        fail(f"the application has {len(named)} windows named {APP!r}")
    window = named[0]
    if window.get_role() != Atspi.Role.FRAME:
        fail(f"the window is a {window.get_role_name()}, not a frame")
    if not showing(window):
        fail("the window is not showing")
    _, _, width, height = extents_of(window)
    if width < 100 or height < 100:
        fail(f"the window's size is {width} x {height}")

    message = check_title_bar(tree)
    say("the title bar's logo is left out and its empty message line is named 'Message'")
    check_colour(tree, rgb, "at start")
    slot1 = tree.find(Atspi.Role.PUSH_BUTTON,
                      f"Emplacement 1, {hex_text(parse_rgb(args.palette1))}")
    expect("slot 1's first action", actions_of(slot1)[:1], ["Press"])
    tree.find(Atspi.Role.PUSH_BUTTON, "Emplacement 2, vide")
    check_slot_description(tree, parse_rgb(args.palette1), rgb, "at start")
    grip = tree.find(Atspi.Role.PUSH_BUTTON, "Redimensionner la fenêtre")
    if not grip.get_description():
        fail("the size grip has no description")
    legend = tree.find(Atspi.Role.LABEL, "Touches de la prise de couleur")
    if "Échap termine" not in legend.get_description():
        fail(f"the pick legend's description is {legend.get_description()!r}")
    pick = tree.find(Atspi.Role.CHECK_BOX, "Prendre une couleur à l'écran")
    if not actions_of(pick) or not showing(pick):
        fail("the pick button shows no action or is not showing")
    say(f"the window, the colour {hex_text(rgb)} in every control, slots 1 and 2 and the pick "
        "button are exported")

    # A click near the foot of the red slider moves it there.
    red = tree.find(Atspi.Role.SLIDER, "Rouge")
    x, y, w, h = extents_of(red)
    if w <= 0 or h <= 40:
        fail(f"the red slider's extents are {w} x {h}")
    subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h - 4), "click", "1"],
                   check=True)
    if not pump(args.wait, lambda: "slider 'Rouge'" in changes):
        fail(f"no value change announced for the slider 'Rouge' after a click on it "
             f"(announced: {changes})")
    new_red = int(value_of(red)[0])
    if new_red == rgb[0]:
        fail(f"a click near the foot of the red slider left red at {new_red}")
    check_colour(tree, (new_red, rgb[1], rgb[2]), "after the click")
    check_slot_description(tree, parse_rgb(args.palette1), (new_red, rgb[1], rgb[2]),
                           "after the click")
    say(f"the click on the red slider was announced and red reads {new_red} everywhere, "
        "slot 1's contrast included")

    check_tab_order(args, parse_rgb(args.palette1))
    say("Tab goes once round the window in the order of the screen")
    # Return on slot 1 acts as a double-click: its colour becomes the main colour.
    subprocess.run(["xdotool", "key", "Return"], check=True)
    slot_rgb = parse_rgb(args.palette1)
    if not pump(args.wait, lambda: int(value_of(red)[0]) == slot_rgb[0]):
        fail("Return on slot 1 did not make its colour the main colour")
    check_colour(tree, slot_rgb, "after Return on slot 1")
    say("Return on slot 1 made it the main colour")

    # A double-click on the main colour adds it to the palette: slot 1 holds it already, which
    # the message line says, and tells as its description, its name unchanged.
    described = []

    def on_description(event):
        if event.source is not None and event.source.get_name() == "Message":
            described.append(event.source.get_description())

    listener = Atspi.EventListener.new(on_description)
    if not listener.register("object:property-change:accessible-description"):
        fail("the description-change listener could not be registered")
    x, y, w, h = extents_of(tree.find(Atspi.Role.IMAGE, "Couleur principale"))
    subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2),
                    "click", "--repeat", "2", "--delay", "80", "1"], check=True)
    said = "Couleur déjà dans la palette (1)"
    if not pump(args.wait, lambda: said in described):
        fail(f"no description {said!r} announced for the message line (announced: {described})")
    expect("the message line's name with a message", message.get_name(), "Message")
    expect("the message line's description", message.get_description(), said)
    listener.deregister("object:property-change:accessible-description")
    say(f"the message line, still named 'Message', tells {said!r}")


def check_tab_order(args, slot1):
    """Tab pressed once round the window: the focus, as announced, visits the controls in the
    order they stand on screen, and is left on slot 1."""
    cycle = [("check box", "Prendre une couleur à l'écran"), ("push button", "Options")]
    cycle += [("push button", f"Emplacement 1, {hex_text(slot1)}")]
    cycle += [("push button", f"Emplacement {n}, vide") for n in range(2, 10)]
    cycle += [("text", "Couleur en RGB Hexa"), ("push button", "Passer en HSL"),
              ("text", "Couleur en RGB")]
    cycle += [("slider", n) for n in ("Rouge", "Vert", "Bleu")]
    cycle += [("spin button", n) for n in ("Rouge", "Vert", "Bleu")]
    focused = []

    def on_focus(event):
        if event.detail1 == 1 and event.source is not None:
            focused.append((event.source.get_role_name(), event.source.get_name()))

    listener = Atspi.EventListener.new(on_focus)
    if not listener.register("object:state-changed:focused"):
        fail("the focus listener could not be registered")
    windows = subprocess.run(["xdotool", "search", "--name", f"^{APP}$"], capture_output=True,
                             text=True, check=False).stdout.split()
    if not windows:
        fail("no X window named Tintaro")
    subprocess.run(["xdotool", "windowfocus", "--sync", windows[0]], check=True)
    pump(1, lambda: False)
    focused.clear()
    # Wherever the focus starts, once round the cycle and on to slot 1, each step the next.
    slot_1 = ("push button", f"Emplacement 1, {hex_text(slot1)}")
    i = 0
    while i < len(cycle) or focused[-1] != slot_1:
        if i > 2 * len(cycle):
            fail(f"Tab never reached slot 1 (announced: {focused})")
        subprocess.run(["xdotool", "key", "Tab"], check=True)
        if not pump(args.wait, lambda: len(focused) > i):
            fail(f"no focus announced after Tab number {i + 1} (announced: {focused})")
        i += 1
    if focused[0] not in cycle:
        fail(f"Tab reached {focused[0]}, which is not in {cycle}")
    start = cycle.index(focused[0])
    wanted = [cycle[(start + k) % len(cycle)] for k in range(len(focused))]
    expect("the focus order announced", focused, wanted)
    listener.deregister("object:state-changed:focused")


if __name__ == "__main__":
    main()
