#!/usr/bin/python3
"""A local socket standing where a display or a running program would: it accepts every
connection and holds it open. Prints "ready" (or the X display number it took) once it listens,
then runs until killed.

planted-socket.py silent PATH        never says anything
planted-socket.py answer PATH TEXT   reads one line from each caller, answers TEXT, hangs up
planted-socket.py x11                silent, at a free X display number (abstract socket)
planted-socket.py late-x11 SECONDS N at a free X display number, as an X server started on
                                     demand: callers wait until SECONDS after the first one
                                     came, then each is joined to the real X server of :N
planted-socket.py answer-as UID PATH TEXT
                                     as answer, but listens as the user UID (binds as root first)
planted-socket.py flood PATH N       opens up to N connections to PATH within 5 s and holds them
                                     silent; prints how many it opened
"""
import os
import socket
import sys
import threading


def listen_at(address):
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(address)
    server.listen(64)
    return server


def main():
    mode = sys.argv[1]
    if mode == "flood":
        flood(sys.argv[2], int(sys.argv[3]))
        return
    if mode in ("x11", "late-x11"):
        for number in range(3000, 4000):
            try:
                server = listen_at("\0/tmp/.X11-unix/X%d" % number)
                break
            except OSError:
                continue
        else:
            sys.exit("no free X display number")
        print(number, flush=True)
    elif mode == "answer-as":
        uid = int(sys.argv[2])
        server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        server.bind(sys.argv[3])
        os.setresgid(uid, uid, uid)
        os.setresuid(uid, uid, uid)
        server.listen(64)  # the peer's credentials are the listener's
        mode, sys.argv[3] = "answer", sys.argv[4]
        print("ready", flush=True)
    else:
        server = listen_at(sys.argv[2])
        print("ready", flush=True)
    held = []
    up_at = None
    while True:
        caller, _ = server.accept()
        held.append(caller)
        if mode == "answer":
            threading.Thread(target=answer, args=(caller, sys.argv[3]), daemon=True).start()
        elif mode == "late-x11":
            import time
            if up_at is None:
                up_at = time.monotonic() + float(sys.argv[2])
            threading.Thread(target=join_late, args=(caller, up_at, sys.argv[3]),
                             daemon=True).start()


def flood(path, count):
    import resource
    import time
    resource.setrlimit(resource.RLIMIT_NOFILE, (count + 64, count + 64))
    held = []
    deadline = time.monotonic() + 5
    while len(held) < count and time.monotonic() < deadline:
        caller = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        caller.setblocking(False)
        try:
            caller.connect(path)
            held.append(caller)
        except (BlockingIOError, InterruptedError):
            caller.close()  # the queue is full: the server holds as many as it will
            time.sleep(0.005)
    print(len(held), flush=True)
    while True:
        time.sleep(60)


def join_late(caller, up_at, display):
    import time
    time.sleep(max(0.0, up_at - time.monotonic()))
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        server.connect("/tmp/.X11-unix/X" + display)
    except OSError:
        caller.close()
        return
    def pump(source, sink):
        try:
            while True:
                data = source.recv(65536)
                if not data:
                    break
                sink.sendall(data)
        except OSError:
            pass
        for end in (source, sink):
            try:
                end.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
    threading.Thread(target=pump, args=(server, caller), daemon=True).start()
    pump(caller, server)


def answer(caller, text):
    try:
        line = b""
        while not line.endswith(b"\n"):
            chunk = caller.recv(256)
            if not chunk:
                break
            line += chunk
        caller.sendall(text.encode())
        caller.close()
    except OSError:
        pass


if __name__ == "__main__":
    main()
