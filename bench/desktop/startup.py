#!/usr/bin/env python3
"""Times a desktop program's start: launch to its main window's map, seen by polling xwininfo.

Usage: startup.py --class NAME --home-base DIR --pids FILE [--runs 7] [--warmup 1]
                  [--first-paint] [--remove FILE] -- COMMAND [ARGS...]

Each launch gets a fresh HOME and XDG_CONFIG_HOME under DIR. The command is stopped once its
window shows. With --first-paint the program is also asked for its "first-paint <ns>" line on
stderr (CLOCK_MONOTONIC, the clock used here). --remove deletes a file the program writes at
close (its settings) after every run, so each run starts as the first. Every started pid is
appended to FILE so the calling script can stop it whatever happens.
Prints: map_ms=<median> paint_ms=<median or -> maps=<each run> paints=<each run>
"""

import argparse
import os
import re
import signal
import statistics
import subprocess
import sys
import tempfile
import time

POLL_S = 0.005
TIMEOUT_S = 20.0


def xwininfo(*args):
    return subprocess.run(["xwininfo", *args], capture_output=True, text=True).stdout


def windows(klass):
    """The ids of the windows of that class at least 50 pixels wide."""
    pattern = re.compile(r'^\s*(0x[0-9a-f]+) .*\("[^"]*" "' + re.escape(klass) + r'"\)\s+(\d+)x',
                         re.IGNORECASE)
    found = []
    for line in xwininfo("-root", "-tree").splitlines():
        m = pattern.match(line)
        if m and int(m.group(2)) >= 50:
            found.append(m.group(1))
    return found


def mapped_window(klass, ignore):
    """The id of a viewable window of that class not in ignore, or None."""
    for wid in windows(klass):
        if wid not in ignore and "IsViewable" in xwininfo("-id", wid):
            return wid
    return None


def stop(proc):
    if proc.poll() is None:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def one_run(args, index):
    home = tempfile.mkdtemp(prefix=f"home{index}.", dir=args.home_base)
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_CACHE_HOME=os.path.join(home, ".cache"),
               XDG_DATA_HOME=os.path.join(home, ".local/share"))
    if args.first_paint:
        env["TINTARO_PRINT_FIRST_PAINT"] = "1"
    err_path = os.path.join(home, "stderr.log")
    # Windows left by anything else on this display are not this launch's.
    before = set(windows(args.klass))
    with open(err_path, "w") as err:
        start = time.monotonic_ns()
        proc = subprocess.Popen(args.command, env=env, stdout=subprocess.DEVNULL, stderr=err)
    with open(args.pids, "a") as pids:
        pids.write(f"{proc.pid}\n")
    try:
        map_ns = None
        wid = None
        while time.monotonic_ns() - start < TIMEOUT_S * 1e9:
            if proc.poll() is not None:
                sys.exit(f"startup: {args.command[0]} ended with status {proc.returncode}")
            wid = mapped_window(args.klass, before)
            if wid:
                map_ns = time.monotonic_ns()
                break
            time.sleep(POLL_S)
        if map_ns is None:
            sys.exit(f"startup: no window of class {args.klass} within {TIMEOUT_S:.0f} s")
        paint_ms = None
        if args.first_paint:
            deadline = time.monotonic() + 3
            while paint_ms is None and time.monotonic() < deadline:
                with open(err_path) as f:
                    m = re.search(r"^first-paint (\d+)$", f.read(), re.MULTILINE)
                if m:
                    paint_ms = (int(m.group(1)) - start) / 1e6
                else:
                    time.sleep(0.01)
            if paint_ms is None:
                sys.exit("startup: the program printed no first-paint line")
        return (map_ns - start) / 1e6, paint_ms
    finally:
        stop(proc)
        # The next run must not find this one's window still on the screen.
        deadline = time.monotonic() + 5
        while wid and wid in windows(args.klass) and time.monotonic() < deadline:
            time.sleep(0.02)
        if args.remove and os.path.exists(args.remove):
            os.remove(args.remove)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--class", dest="klass", required=True)
    parser.add_argument("--home-base", required=True)
    parser.add_argument("--pids", required=True)
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--warmup", type=int, default=1)
    parser.add_argument("--first-paint", action="store_true")
    parser.add_argument("--remove")
    parser.add_argument("command", nargs="+")
    args = parser.parse_args()

    results = [one_run(args, i) for i in range(args.warmup + args.runs)][args.warmup:]
    maps = [m for m, _ in results]
    paints = [p for _, p in results if p is not None]
    paint = f"{statistics.median(paints):.1f}" if paints else "-"
    print(f"map_ms={statistics.median(maps):.1f} paint_ms={paint} "
          f"maps={','.join(f'{m:.1f}' for m in maps)} "
          f"paints={','.join(f'{p:.1f}' for p in paints) or '-'}")


if __name__ == "__main__":
    main()
