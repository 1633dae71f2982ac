#!/usr/bin/python3
"""A local socket standing where a display or a running program would: it accepts every
connection and holds it open. Prints "ready" (or the X display number it took) once it listens,
then runs until killed.

planted-socket.py silent PATH        never says anything
planted-socket.py answer PATH TEXT   reads one line from each caller, answers TEXT, hangs up
planted-socket.py x11                silent, at a free X display number (abstract socket)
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
    if mode == "x11":
        for number in range(3000, 4000):
            try:
                server = listen_at("\0/tmp/.X11-unix/X%d" % number)
                break
            except OSError:
                continue
        else:
            sys.exit("no free X display number")
        print(number, flush=True)
    else:
        server = listen_at(sys.argv[2])
        print("ready", flush=True)
    held = []
    while True:
        caller, _ = server.accept()
        held.append(caller)
        if mode == "answer":
            threading.Thread(target=answer, args=(caller, sys.argv[3]), daemon=True).start()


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
