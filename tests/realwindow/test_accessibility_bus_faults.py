"""The accessibility bus misbehaving never holds the window: a bus that
accepts the connection and never answers, the desktop's bus stopped while
the program runs and a bus gone leave the window answering clicks and
SIGTERM ending the program; a program file name that is not UTF-8 reaches
assistive technology with U+FFFD in its place. Skipped where at-spi2-core
or pyatspi is missing."""

import os
import shutil
import signal
import socket
import subprocess
import threading
import time

import harness
import test_accessibility
from test_accessibility import AccessibilityBus

# Generous against a start of a second or two; the bus's own time-out
# (25 s) would be far past it.
PROMPT = 10.0

RED_BAR = (600, 320, 209, 25)
RED_VALUE = (544, 320, 33, 21)


class SilentBus:
    """A socket that takes every connection and never says a word."""

    def __init__(self, folder):
        self.path = os.path.join(folder, "silent-bus")
        self.server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.server.bind(self.path)
        self.server.listen(8)
        self.accepted = []
        self.thread = threading.Thread(target=self._accept, daemon=True)
        self.thread.start()

    def _accept(self):
        while True:
            try:
                connection, _ = self.server.accept()
            except OSError:
                return
            self.accepted.append(connection)

    def close(self):
        self.server.close()
        for c in self.accepted:
            c.close()


class AccessibilityBusFaults(AccessibilityBus):
    def click_red_arrow(self, session, times, right=True):
        x, y, w, h = RED_BAR
        sx, sy = session.to_screen(x + w - 4 if right else x + 4, y + h // 2)
        session.xdotool("mousemove", str(sx), str(sy), "click", "--repeat", str(times),
                        "--delay", "1", "1")

    def red_value_shot(self, session):
        return session.client_shot().crop(*RED_VALUE)

    def assert_answers_and_ends(self, session, right=True):
        """The window answers a click on the red bar's arrow, and SIGTERM ends it."""
        before = self.red_value_shot(session)
        self.click_red_arrow(session, 3, right)
        harness.wait_until(lambda: self.red_value_shot(session).differences(before),
                           "the red readout to change", timeout=PROMPT)
        session.program.send_signal(signal.SIGTERM)
        try:
            session.program.wait(timeout=PROMPT)
        except subprocess.TimeoutExpired:
            raise AssertionError("SIGTERM did not end mixpaint")

    def test_a_bus_that_never_answers(self):
        s = self.session()
        bus = SilentBus(s.tmp)
        self.addCleanup(bus.close)
        s.program = s.spawn([self.mixpaint], "mixpaint", env=dict(
            s.env, AT_SPI_BUS_ADDRESS="unix:path=" + bus.path))
        s.window = harness.wait_until(s._find_window, "the window to be shown", timeout=PROMPT)
        harness.wait_until(lambda: bus.accepted, "mixpaint to connect to the bus")
        self.assert_answers_and_ends(s)

    def bus_of_its_own(self, session):
        """A bus daemon of the test's own, the program joined to it: the
        daemon and a function listing the names on it."""
        daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1",
                                   "--address=unix:dir=" + session.tmp],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.addCleanup(daemon.stdout.close)
        self.addCleanup(harness.stop, daemon)
        address = daemon.stdout.readline().strip()
        session.start_program(self.mixpaint, env={"AT_SPI_BUS_ADDRESS": address})

        def names():
            return subprocess.run(
                ["dbus-send", "--bus=" + address, "--print-reply", "--dest=org.freedesktop.DBus",
                 "/", "org.freedesktop.DBus.ListNames"],
                capture_output=True, text=True, timeout=harness.TIMEOUT).stdout.count('string ":')
        # The unique names: the program's and dbus-send's own.
        harness.wait_until(lambda: names() == 2, "mixpaint to join the bus")
        return daemon, names

    def test_a_bus_gone_while_running(self):
        s = self.session()
        daemon, _ = self.bus_of_its_own(s)
        daemon.kill()
        daemon.wait()
        self.assert_answers_and_ends(s)

    def test_a_bus_stuck_for_long_is_given_up(self):
        """A bus that takes nothing of what the program has queued for longer
        than the bridge waits (AtspiBridge::kStuckAfter, 5 s) is left: once it
        goes on, the program is no longer on it."""
        s = self.session()
        daemon, names = self.bus_of_its_own(s)
        os.kill(daemon.pid, signal.SIGSTOP)
        self.addCleanup(os.kill, daemon.pid, signal.SIGCONT)
        self.click_red_arrow(s, 1000)  # far more events than the socket holds
        self.click_red_arrow(s, 500, right=False)
        time.sleep(6)  # past the bridge's bound, not a measurement
        self.click_red_arrow(s, 1)
        os.kill(daemon.pid, signal.SIGCONT)
        harness.wait_until(lambda: names() == 1, "mixpaint to leave the bus")
        self.assert_answers_and_ends(s)

    def test_the_bus_stopped_while_running(self):
        s = self.session()
        s.start_program(self.mixpaint)
        self.find_app(s)
        daemons = subprocess.run(["ps", "-o", "pid=", "--ppid", str(self.launcher.pid)],
                                 capture_output=True, text=True).stdout.split()
        self.assertTrue(daemons, "the accessibility bus's daemon")
        for pid in daemons:
            os.kill(int(pid), signal.SIGSTOP)
            self.addCleanup(os.kill, int(pid), signal.SIGCONT)
        # Hundreds of value and text events, more than the socket holds; the
        # bar is at its end then, and the left arrow moves it back.
        self.click_red_arrow(s, 300)
        self.assert_answers_and_ends(s, right=False)

    def test_a_program_name_that_is_not_utf8(self):
        s = self.session()
        renamed = os.path.join(os.fsencode(s.tmp), b"mix\xe9paint")
        shutil.copy(self.mixpaint, renamed)
        s.program = s.spawn([renamed], "mixpaint")
        s.window = harness.wait_until(s._find_window, "the window to be shown")
        app = self.find_app(s)
        self.assertEqual(app.name, "mix\ufffdpaint")
        self.assertEqual(app[0].name, "Form1")
        self.assertIsNone(s.program.poll())


if __name__ == "__main__":
    test_accessibility.main()
