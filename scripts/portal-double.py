#!/usr/bin/python3
"""A stand-in for the desktop's settings portal on the session bus, for screenshots and trying
Nimbora's light and dark look by hand: org.freedesktop.portal.Desktop answers Read and ReadOne of
org.freedesktop.appearance color-scheme and announces a change with SettingChanged.

Usage: scripts/portal-double.py [SCHEME]   (0 no preference, 1 dark, 2 light; default 2)
SIGUSR1 switches to dark, SIGUSR2 to light. Needs python3-dbus and python3-gi (Debian packages).
"""
import signal
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
SETTINGS = "org.freedesktop.portal.Settings"
GROUP, KEY = "org.freedesktop.appearance", "color-scheme"


class Portal(dbus.service.Object):
    def __init__(self, bus, scheme):
        super().__init__(bus, PATH)
        self.scheme = scheme

    def value(self, group, key):
        if (group, key) != (GROUP, KEY):
            raise dbus.exceptions.DBusException("Requested setting not found",
                                                name="org.freedesktop.portal.Error.NotFound")
        return dbus.UInt32(self.scheme)

    @dbus.service.method(SETTINGS, in_signature="ss", out_signature="v")
    def ReadOne(self, group, key):
        return self.value(group, key)

    @dbus.service.method(SETTINGS, in_signature="ss", out_signature="v")
    def Read(self, group, key):
        return dbus.types.Variant(self.value(group, key), variant_level=1)

    @dbus.service.signal(SETTINGS, signature="ssv")
    def SettingChanged(self, group, key, value):
        pass

    def switch(self, scheme):
        self.scheme = scheme
        self.SettingChanged(GROUP, KEY, dbus.UInt32(scheme))
        print(f"color-scheme {scheme}", flush=True)


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = dbus.service.BusName(NAME, bus, do_not_queue=True)  # noqa: F841 (kept while running)
    portal = Portal(bus, int(sys.argv[1]) if len(sys.argv) > 1 else 2)
    loop = GLib.MainLoop()
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR1, lambda: portal.switch(1) or True)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR2, lambda: portal.switch(2) or True)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, lambda: loop.quit() or False)
    print("portal running", flush=True)
    loop.run()


if __name__ == "__main__":
    main()
