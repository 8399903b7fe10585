"""The program with the desktop's screen reader itself (Orca), as a blind
user meets it: under Xvfb and openbox, with the accessibility bus on and
Orca's speech and braille off, what Orca would speak is read from its debug
log. Tab names each control as it takes the focus, typed characters are
echoed, Home, Right and Left in an edit box speak the character reached, "where
am I" (KP_Enter) speaks the focused button and does not click it, and the
button still clicks from the keyboard. Skipped where Orca, at-spi2-core or
pyatspi is missing."""

import os
import pty
import re
import shutil
import subprocess
import threading

import harness
import test_accessibility
from test_accessibility import AccessibilityBus, bus_call

SWATCH = (592, 480, 65, 21)  # Edit1, whose colour the button sets
# "SPEECH OUTPUT: 'text'" and, after it, the voice as a dictionary.
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*)'\s*(\{.*\})?\s*$")


class OrcaLog:
    """Orca's debug log through a terminal of our own, read as it comes by a
    thread: to a terminal Orca writes a line at a time (to a file, in blocks),
    and a terminal nobody reads would hold Orca up once it is full."""

    def __init__(self):
        self.master, self.slave = pty.openpty()
        self.path = os.ttyname(self.slave)
        self.lock = threading.Lock()
        self.spoken = []
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        pending = b""
        while True:
            try:
                data = os.read(self.master, 65536)
            except OSError:
                return
            if not data:
                return
            *lines, pending = (pending + data).split(b"\n")
            for line in lines:
                found = SPEECH.search(line.decode(errors="replace"))
                if found:
                    with self.lock:
                        self.spoken.append(found.group(1).strip())

    def mark(self):
        """Where the lines spoken from now on begin."""
        with self.lock:
            return len(self.spoken)

    def wait_spoken(self, since, expected, what):
        """Waits for a line spoken since `since` that `expected` (a function
        of the line) accepts; returns it."""
        def heard():
            with self.lock:
                return next((s for s in self.spoken[since:] if expected(s)), None)
        try:
            return harness.wait_until(heard, what)
        except AssertionError:
            with self.lock:
                raise AssertionError("%s; spoken: %r" % (what, self.spoken[since:]))

    def close(self):
        os.close(self.slave)
        os.close(self.master)


class Orca(AccessibilityBus):
    def test_orca_speaks_the_window_and_keeps_its_own_keys(self):
        if shutil.which("orca") is None:
            self.skipTest("orca is not installed")
        s = self.session(openbox_config=harness.OPENBOX_PLAIN)
        log = OrcaLog()
        self.addCleanup(log.close)
        prefs = os.path.join(s.tmp, "orca")
        os.makedirs(prefs)
        env = dict(s.env, HOME=s.tmp, GSETTINGS_BACKEND="memory", XDG_RUNTIME_DIR=self.runtime)
        s.spawn(["orca", "--replace", "--disable", "speech", "--disable", "braille",
                 "--user-prefs", prefs, "--debug-file", log.path], "orca", env=env)
        # Orca listens to the keyboard once it has registered with the registry.
        harness.wait_until(lambda: self.keystroke_listeners() > 0, "Orca to listen to keys")
        s.start_program(self.mixpaint)
        self.find_app(s)

        def press(keys, expected, what):
            """Presses `keys` and waits until Orca says what `expected` accepts
            (a text: that line exactly)."""
            since = log.mark()
            s.xdotool("key", *keys)
            accepts = expected if callable(expected) else lambda line: line == expected
            log.wait_spoken(since, accepts, what)

        press(["Tab"], "Red horizontal scroll bar 0.", "the red bar named")
        press(["End"], "255", "the red bar's new value")
        press(["Tab", "Tab", "Tab"], "Colour swatch text.", "the swatch named")
        press(["a"], "a", "a echoed")
        press(["b"], "b", "b echoed")
        press(["Home"], "a", "Home speaking the first character")
        press(["Right"], "b", "Right speaking the next character")
        press(["Left"], "a", "Left speaking the character before")
        press(["Tab"], "цвет push button.", "the button named")

        swatch = lambda: s.screenshot().pixel(*s.to_screen(  # noqa: E731
            SWATCH[0] + SWATCH[2] // 2, SWATCH[1] + SWATCH[3] // 2))
        before = swatch()
        press(["KP_Enter"], lambda line: "цвет" in line and "push button" in line,
              "where am I speaking the button")
        # Orca kept the key: the button was not clicked. Space clicks it.
        self.assertEqual(swatch(), before)
        s.xdotool("key", "space")
        harness.wait_until(lambda: swatch() == (255, 0, 0), "the swatch to turn red")

    def keystroke_listeners(self):
        address = bus_call("--dest=org.a11y.Bus", "/org/a11y/bus",
                           "org.a11y.Bus.GetAddress").stdout.split('"')[1]
        reply = subprocess.run(
            ["dbus-send", "--bus=" + address, "--print-reply", "--dest=org.a11y.atspi.Registry",
             "/org/a11y/atspi/registry/deviceeventcontroller",
             "org.a11y.atspi.DeviceEventController.GetKeystrokeListeners"],
            capture_output=True, text=True, timeout=harness.TIMEOUT)
        return reply.stdout.count("struct {")


if __name__ == "__main__":
    test_accessibility.main()
