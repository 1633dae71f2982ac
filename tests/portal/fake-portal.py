#!/usr/bin/env python3
"""A desktop portal of our own on the session bus, for the portal backend's tests.

It owns org.freedesktop.portal.Desktop and answers the Screenshot interface's two methods as
told on the command line, then prints "ready". Each call prints "call <Method>", each Close of
a request "closed", and each answer due "answered", or "not answered" when the request was closed
by then, so the test can follow what the program asked.

  --screenshot png:PATH | uri:URI | refuse | cancel | silent | missing
               png: each call copies PATH to a new file beside it, as a portal writes each
               screenshot anew, prints "file <copy>" and answers with the copy; uri: answers
               with URI as it is
  --pick       color:R,G,B | refuse | cancel | empty | silent | missing
  --delay MS   wait this long before each answer (default 0)
  --impostor PATH
               another connection to the bus answers each Screenshot first, at once, naming
               PATH, as any program on the bus could try
"""
import argparse
import os
import shutil
import sys

import dbus
import dbus.bus
import dbus.lowlevel
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

BUS_NAME = "org.freedesktop.portal.Desktop"
OBJECT_PATH = "/org/freedesktop/portal/desktop"
SCREENSHOT = "org.freedesktop.portal.Screenshot"
REQUEST = "org.freedesktop.portal.Request"


def say(text):
    print(text, flush=True)


class Request(dbus.service.Object):
    def __init__(self, bus, path):
        super().__init__(bus, path)
        self.closed = False

    @dbus.service.method(REQUEST, in_signature="", out_signature="")
    def Close(self):
        self.closed = True
        say("closed")
        self.remove_from_connection()

    @dbus.service.signal(REQUEST, signature="ua{sv}")
    def Response(self, response, results):
        pass


class Portal(dbus.service.Object):
    def __init__(self, bus, args):
        super().__init__(bus, OBJECT_PATH)
        self.bus = bus
        self.args = args
        self.shots = 0

    def request(self, sender, options, answer):
        token = str(options.get("handle_token", "t"))
        path = "%s/request/%s/%s" % (OBJECT_PATH, sender[1:].replace(".", "_"), token)
        req = Request(self.bus, path)

        def respond():
            if answer is None:
                return False
            if req.closed:
                say("not answered")
            else:
                req.Response(*answer)
                req.remove_from_connection()
                say("answered")
            return False

        GLib.timeout_add(self.args.delay, respond)
        if self.args.impostor and answer is not None:
            def impostor():
                other = dbus.bus.BusConnection(os.environ["DBUS_SESSION_BUS_ADDRESS"])
                message = dbus.lowlevel.SignalMessage(path, REQUEST, "Response")
                message.append(dbus.UInt32(0),
                               dbus.Dictionary({"uri": "file://" + self.args.impostor},
                                               signature="sv"),
                               signature="ua{sv}")
                other.send_message(message)
                other.flush()
                other.close()
                say("impostor answered")
                return False
            GLib.idle_add(impostor)
        return dbus.ObjectPath(path)

    @dbus.service.method(SCREENSHOT, in_signature="sa{sv}", out_signature="o",
                         sender_keyword="sender")
    def Screenshot(self, parent, options, sender=None):
        say("call Screenshot interactive=%s" % bool(options.get("interactive", True)))
        mode = self.args.screenshot
        if mode == "missing":
            raise dbus.exceptions.DBusException(
                "No such method Screenshot", name="org.freedesktop.DBus.Error.UnknownMethod")
        answer = None
        if mode.startswith("png:"):
            self.shots += 1
            root, ext = os.path.splitext(mode[4:])
            copy = "%s-%d%s" % (root, self.shots, ext)
            shutil.copyfile(mode[4:], copy)
            say("file " + copy)
            answer = (dbus.UInt32(0), dbus.Dictionary({"uri": "file://" + copy}, signature="sv"))
        elif mode.startswith("uri:"):
            answer = (dbus.UInt32(0), dbus.Dictionary({"uri": mode[4:]}, signature="sv"))
        elif mode in ("refuse", "cancel"):
            answer = (dbus.UInt32(2 if mode == "refuse" else 1),
                      dbus.Dictionary({}, signature="sv"))
        return self.request(sender, options, answer)

    @dbus.service.method(SCREENSHOT, in_signature="sa{sv}", out_signature="o",
                         sender_keyword="sender")
    def PickColor(self, parent, options, sender=None):
        say("call PickColor")
        mode = self.args.pick
        if mode == "missing":
            raise dbus.exceptions.DBusException(
                "No such method PickColor", name="org.freedesktop.DBus.Error.UnknownMethod")
        answer = None
        if mode.startswith("color:"):
            r, g, b = (float(v) for v in mode[6:].split(","))
            colour = dbus.Struct((dbus.Double(r), dbus.Double(g), dbus.Double(b)),
                                 signature="ddd")
            answer = (dbus.UInt32(0), dbus.Dictionary({"color": colour}, signature="sv"))
        elif mode == "empty":
            answer = (dbus.UInt32(0), dbus.Dictionary({}, signature="sv"))
        elif mode in ("refuse", "cancel"):
            answer = (dbus.UInt32(2 if mode == "refuse" else 1),
                      dbus.Dictionary({}, signature="sv"))
        return self.request(sender, options, answer)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--screenshot", default="refuse")
    parser.add_argument("--pick", default="refuse")
    parser.add_argument("--delay", type=int, default=0)
    parser.add_argument("--impostor", default="")
    args = parser.parse_args()

    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    portal = Portal(bus, args)
    name = dbus.service.BusName(BUS_NAME, bus, do_not_queue=True)
    loop = GLib.MainLoop()
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, 15, loop.quit)  # SIGTERM ends it cleanly
    say("ready")
    loop.run()
    del name, portal


if __name__ == "__main__":
    sys.exit(main())
