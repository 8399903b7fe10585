#!/usr/bin/env python3
"""What accessibility costs the program: starts with the desktop's
accessibility off and on (time to the first frame, CPU of the start, idle
wake-ups), the CPU of a key press with and without a screen reader's
keystroke listener, and how long a key waits for the registry's answer.

Runs under a session bus of its own with the accessibility bus started
(at-spi-bus-launcher) and the accessibility switch set per start, as
tests/realwindow/test_accessibility.py does; the listener is registered as
a screen reader registers it (synchronous, preemptive, every modifier
combination) and answered by this process. Prints min / median / max;
asserts nothing, and is not part of `make test`.

Usage: accessibility_bench.py MIXPAINT [--starts N] [--keys N] [--idle SECONDS]
"""

import argparse
import os
import statistics
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "tests", "realwindow"))
import realwindow_bench as rb  # noqa: E402

LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
INSIDE = "MIXPAINT_A11Y_BENCH_SESSION"


def bus_call(*args):
    return subprocess.run(["dbus-send", "--session", "--print-reply"] + list(args),
                          capture_output=True, text=True, timeout=30)


def set_enabled(on):
    bus_call("--dest=org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
             "string:org.a11y.Status", "string:IsEnabled", "variant:boolean:%s" % str(on).lower())


def cell(values, unit):
    return "%8.2f %8.2f %8.2f  %s" % (min(values), statistics.median(values), max(values), unit)


class Pump:
    """This process's main loop, which answers the registry for the listener."""

    def __init__(self):
        from gi.repository import GLib
        self.context = GLib.MainContext.default()

    def until(self, condition, timeout=10.0):
        deadline = time.monotonic() + timeout
        while not condition():
            self.context.iteration(False)
            if time.monotonic() > deadline:
                raise RuntimeError("timed out")
            time.sleep(0.0002)


def key_cpu_us(run, keys, pump=None, heard=None):
    """CPU of the program per key (press and release) typed into the spin field."""
    code = run.x.x.XKeysymToKeycode(run.x.display, run.x.x.XStringToKeysym(b"1"))
    backspace = run.x.x.XKeysymToKeycode(run.x.display, run.x.x.XStringToKeysym(b"BackSpace"))
    rb.wait_quiet(run.pid)
    before = rb.cpu_ns(run.pid)
    for i in range(keys):
        for press in (1, 0):
            run.x.xtst.XTestFakeKeyEvent(run.x.display, code if i % 2 == 0 else backspace,
                                         press, 0)
            run.x.x.XFlush(run.x.display)
            if pump is not None:
                count = len(heard)
                pump.until(lambda: len(heard) > count)
    run.x.x.XSync(run.x.display, 0)
    rb.wait_quiet(run.pid)
    return (rb.cpu_ns(run.pid) - before) / keys / 1000


def registry_wait_ms(count, pump):
    """The registry's NotifyListenersSync as the program calls it, answered
    by this process's listener: the time a key waits for the answer."""
    from gi.repository import Gio, GLib
    address = bus_call("--dest=org.a11y.Bus", "/org/a11y/bus",
                       "org.a11y.Bus.GetAddress").stdout.split('"')[1]
    flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | \
        Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
    connection = Gio.DBusConnection.new_for_address_sync(address, flags, None, None)
    waits = []
    for i in range(count):
        done = []
        event = GLib.Variant("((uinnisb))", ((i % 2, ord("1"), 10, 0, i, "1", True),))
        t0 = time.perf_counter()
        connection.call("org.a11y.atspi.Registry", "/org/a11y/atspi/registry/deviceeventcontroller",
                        "org.a11y.atspi.DeviceEventController", "NotifyListenersSync", event,
                        None, 0, 1000, None, lambda c, r: done.append(c.call_finish(r)))
        pump.until(lambda: done)
        waits.append((time.perf_counter() - t0) * 1000)
    return waits


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("mixpaint")
    parser.add_argument("--starts", type=int, default=5)
    parser.add_argument("--keys", type=int, default=200)
    parser.add_argument("--idle", type=float, default=5.0)
    args = parser.parse_args()
    if not os.environ.get(INSIDE):
        env = dict(os.environ, **{INSIDE: "1"})
        sys.exit(subprocess.call(["dbus-run-session", "--", "/usr/bin/python3"] + sys.argv,
                                 env=env))
    launcher = subprocess.Popen([LAUNCHER, "--launch-immediately"],
                                env=dict(os.environ, GSETTINGS_BACKEND="memory"),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        rb.harness.wait_until(lambda: "true" in bus_call(
            "--dest=org.freedesktop.DBus", "/", "org.freedesktop.DBus.NameHasOwner",
            "string:org.a11y.Bus").stdout, "the accessibility bus")
        results = {}
        for _ in range(args.starts):
            for mode in ("off", "on"):
                set_enabled(mode == "on")
                run = rb.Run("mixpaint", [args.mixpaint], {}, None)
                try:
                    results.setdefault(mode + " drawn", []).append(run.drawn_ms)
                    results.setdefault(mode + " cpu", []).append(run.start_cpu_ms)
                    results.setdefault(mode + " idle", []).append(run.idle_wakeups(args.idle))
                finally:
                    run.close()
        set_enabled(True)
        import pyatspi
        pump = Pump()
        run = rb.Run("mixpaint", [args.mixpaint], {}, None)
        try:
            pump.until(lambda: any(a is not None and a.get_process_id() == run.pid
                                   for a in pyatspi.Registry.getDesktop(0)))
            results["key, no listener"] = [key_cpu_us(run, args.keys)]
            heard = []
            masks = list(pyatspi.allModifiers())
            kinds = (pyatspi.KEY_PRESSED_EVENT, pyatspi.KEY_RELEASED_EVENT)

            def listener(event):
                heard.append(event.id)
                return False

            pyatspi.Registry.registerKeystrokeListener(listener, mask=masks, kind=kinds,
                                                       synchronous=True, preemptive=True)
            results["key, listener"] = [key_cpu_us(run, args.keys, pump, heard)]
            results["registry wait"] = registry_wait_ms(args.keys, pump)
            pyatspi.Registry.deregisterKeystrokeListener(listener, mask=masks, kind=kinds)
        finally:
            run.close()
        units = {"drawn": "ms", "cpu": "ms CPU", "idle": "wake-ups / 10 s",
                 "key, no listener": "µs CPU a key", "key, listener": "µs CPU a key",
                 "registry wait": "ms a key"}
        print("%-28s %8s %8s %8s" % ("", "min", "median", "max"))
        for name, values in results.items():
            unit = next(u for k, u in units.items() if name.endswith(k) or name == k)
            print("%-28s %s" % ("accessibility " + name if name.split()[0] in ("on", "off")
                                else name, cell(values, unit)))
    finally:
        launcher.terminate()
        launcher.wait()


if __name__ == "__main__":
    main()
