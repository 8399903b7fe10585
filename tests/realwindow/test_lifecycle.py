"""Starting and ending: without a display the program says why in one line
and exits 1; closing the window ends it with status 0 and leaves nothing of
it running."""

import os
import signal
import subprocess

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


class Lifecycle(harness.RealWindowTest):
    def test_no_display_one_line_and_status_1(self):
        cases = [
            ("no display at all", {}, "no display"),
            ("a display that is not there", {"DISPLAY": ":65000"}, ":65000"),
        ]
        for name, extra, named in cases:
            with self.subTest(name):
                env = {k: v for k, v in os.environ.items()
                       if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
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


if __name__ == "__main__":
    harness.main()
