"""Starting and ending: without a display the program says why in one line
and exits 1; closing the window ends it with status 0 and leaves nothing of
it running, nor anything it started: without a session bus it has none
started for it. (On X11 the program needs no session bus: input methods
speak XIM over the X connection, and the accessibility bus is reached only
where the desktop has accessibility on, test_accessibility.py.)"""

import os
import shutil
import signal
import subprocess
import uuid

import harness


def running_copies(executable, display):
    """Processes of `executable` on `display` (the session's X server)."""
    target = os.path.realpath(executable)
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            if os.path.realpath("/proc/%s/exe" % pid) != target:
                continue
            with open("/proc/%s/environ" % pid, "rb") as f:
                if b"DISPLAY=" + display.encode() in f.read().split(b"\0"):
                    found.append(int(pid))
        except OSError:
            continue  # ended meanwhile, or not ours to look at
    return found


def started_with(mark):
    """Processes whose environment carries `mark`: what a process started, and what they did."""
    needle = b"MIXPAINT_TEST_MARK=" + mark.encode()
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/environ" % pid, "rb") as f:
                if needle in f.read().split(b"\0"):
                    with open("/proc/%s/cmdline" % pid, "rb") as f:
                        found.append(f.read().replace(b"\0", b" ").decode(errors="replace"))
        except OSError:
            continue  # ended meanwhile
    return found


class Lifecycle(harness.RealWindowTest):
    def test_no_display_one_line_and_status_1(self):
        cases = [
            ("no display at all", {}, "no display"),
            ("a display that is not there", {"DISPLAY": ":65000"}, ":65000"),
            ("a window system the program does not know", {"MIXPAINT_HOST": "qt"},
             "MIXPAINT_HOST"),
            ("X11 asked for with no DISPLAY", {"MIXPAINT_HOST": "x11"}, "display"),
        ]
        for name, extra, named in cases:
            with self.subTest(name):
                env = {k: v for k, v in os.environ.items()
                       if k not in ("DISPLAY", "WAYLAND_DISPLAY", "MIXPAINT_HOST")}
                env.update(extra)
                result = subprocess.run([self.mixpaint], env=env, capture_output=True,
                                        timeout=harness.TIMEOUT, stdin=subprocess.DEVNULL)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stdout, b"")
                lines = result.stderr.decode().splitlines()
                self.assertEqual(len(lines), 1, lines)
                self.assertTrue(lines[0].startswith("mixpaint: "), lines[0])
                self.assertIn(named, lines[0])

    def test_closing_ends_with_status_0_and_nothing_left(self):
        ways = [
            ("the close request a window manager sends", lambda s: s.send_close_request()),
            ("the session's end (SIGTERM)", lambda s: s.program.send_signal(signal.SIGTERM)),
        ]
        for name, close in ways:
            with self.subTest(name):
                s = self.session()
                s.start_program(self.mixpaint)
                # Draw something first: the stroke's surface is released at the end too.
                x, y = s.to_screen(100, 100)
                s.xdotool("mousemove", str(x), str(y), "mousedown", "1", "mousemove",
                          str(x + 50), str(y + 30), "mouseup", "1")
                close(s)
                self.assertEqual(s.wait_program_exit(), 0, s.program_output())
                self.assertEqual(running_copies(self.mixpaint, s.display), [])
                self.assertEqual(s.run(["xdotool", "search", "--name", "^Form1$"], check=False),
                                 "")
                s.close()

    def test_nothing_it_started_outlives_it(self):
        for bus in ("none", "the desktop's"):
            with self.subTest(bus=bus):
                s = self.session()
                mark = uuid.uuid4().hex
                s.env = {k: v for k, v in s.env.items()
                         if k not in ("DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR")}
                s.env["MIXPAINT_TEST_MARK"] = mark
                address = None
                if bus != "none":
                    if shutil.which("dbus-daemon") is None or shutil.which("dbus-send") is None:
                        self.skipTest("no dbus-daemon and dbus-send to run a session bus with")
                    address = "unix:path=" + os.path.join(s.tmp, "bus")
                    s.spawn(["dbus-daemon", "--session", "--nofork", "--address=" + address],
                            "dbus-daemon", env={k: v for k, v in s.env.items()
                                                if k != "MIXPAINT_TEST_MARK"})
                    harness.wait_until(lambda: os.path.exists(address[len("unix:path="):]),
                                       "the session bus")
                    s.env["DBUS_SESSION_BUS_ADDRESS"] = address
                s.start_program(self.mixpaint)
                s.send_close_request()
                self.assertEqual(s.wait_program_exit(), 0, s.program_output())
                self.assertEqual(started_with(mark), [])
                s.close()


if __name__ == "__main__":
    harness.main()
