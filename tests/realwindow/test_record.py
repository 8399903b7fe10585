"""A session in the real window, recorded with MIXPAINT_RECORD, replays to
the same picture: strokes at two pen widths, a fill, the scroll bars, the
button, typing into the spin field and a paste from another program. The
replayed surface equals the real one pixel for pixel, and the replayed
window the real window's screenshot. At 144 pixels per inch the recording
says so, and replays at 144. A file that cannot be opened or written is
said once, and the program runs on without recording; what was written is
whole lines. A hang-up ends the program as SIGTERM does, the recording's
last and closing lines kept."""

import os
import re
import shutil
import signal
import subprocess
import time

import harness

# The spin field, the first mixer bar's right arrow and its trough, the
# button, at 96 pixels per inch (client pixels).
SPIN = (650, 251)
RED_ARROW = (801, 332)
RED_TROUGH = (700, 332)
BUTTON = (548, 492)


# A desktop whose font for the window's font name is a monospaced one.
PREFER_MONO = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include>%s</include>
  <alias binding="strong">
    <family>MS Sans Serif</family>
    <prefer><family>DejaVu Sans Mono</family></prefer>
  </alias>
</fontconfig>
"""


def recorded(path):
    with open(path, encoding="utf-8", errors="surrogateescape") as f:
        return f.read()


def wait_idle(pid, quiet=0.3):
    """Until the process has used no CPU for `quiet` seconds: it has handled
    what the X server sent it."""
    def cpu():
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])

    last = [cpu(), time.monotonic()]

    def quiet_long_enough():
        now = cpu()
        if now != last[0]:
            last[:] = [now, time.monotonic()]
        return time.monotonic() - last[1] >= quiet

    harness.wait_until(quiet_long_enough, "the program to handle its input")


def scaled(point, dpi):
    return tuple(v * dpi // 96 for v in point)


class Record(harness.RealWindowTest):
    def record(self, s, env=None, path=None):
        path = path or os.path.join(s.tmp, "session.replay")
        s.start_program(self.mixpaint, env=dict(MIXPAINT_RECORD=path, **(env or {})))
        return path

    def move(self, s, x, y):
        # Each move waits until the X server made it (test_stroke.py says why).
        return ["mousemove", "--sync"] + [str(v) for v in s.to_screen(x, y)]

    def point_at(self, s, x, y):
        """Moves the pointer and waits until the program has seen it there.

        A hand rests a moment between reaching a place and pressing there;
        xdotool presses at once, and the window may then hear of the press
        before the move (the press is recorded after a move the window did
        not see, and a replay reports a move the window did not report)."""
        s.xdotool(*self.move(s, x, y))
        wait_idle(s.program.pid)

    def stroke(self, s, points):
        self.point_at(s, *points[0])
        commands = ["mousedown", "1"]
        for p in points[1:]:
            commands += self.move(s, *p)
        s.xdotool(*commands, "mouseup", "1")

    def click(self, s, point, button="1", *then):
        self.point_at(s, *point)
        s.xdotool("click", button, *then)

    def replayed(self, recording, what):
        """The pictures the recording replays to."""
        script = recorded(recording)
        pictures = {}
        for name in what:
            pictures[name] = self.replay.picture(script, name)
        return pictures

    def test_a_session_replays_to_the_same_picture(self):
        s = self.session()
        recording = self.record(s)
        owner = s.own_clipboard("3")
        # A stroke at the width the spin field starts with, out of the
        # window and back in.
        self.stroke(s, [(100, 150), (250, 200), (-30, 260), (120, 400), (200, 120)])
        # A wider pen: typed, then pasted after it.
        self.click(s, SPIN, "1", "key", "End", "BackSpace", "type", "1")
        s.xdotool("key", "ctrl+v")
        self.stroke(s, [(300, 100), (150, 300), (330, 420)])
        # The colour from the mixer, then a fill of the area closed off.
        for point in (RED_ARROW, RED_ARROW, RED_TROUGH):
            self.click(s, point)
        self.click(s, (90, 420), "3")
        self.click(s, BUTTON)
        # The pointer rests over the surface, in the replay as in the window.
        s.xdotool(*self.move(s, 200, 300))
        owner.kill()

        harness.wait_until(lambda: "move 200 300" in recorded(recording),
                           "the last move to be recorded")
        expected = self.replayed(recording, ("surface", "window"))
        try:
            s.wait_client_matches(expected["surface"], "the recorded surface",
                                  region=harness.IMAGE1)
            s.wait_client_matches(expected["window"], "the recorded window")
        except AssertionError:
            # The recording beside the pictures, for whoever reads the failure.
            folder = os.environ.get("MIXPAINT_EVIDENCE_DIR", s.tmp)
            shutil.copy(recording, os.path.join(folder, "recorded-session.replay"))
            raise

        s.send_close_request()
        self.assertEqual(s.wait_program_exit(), 0)
        lines = recorded(recording).splitlines()
        # The closing lines a user may turn on come before the close.
        self.assertEqual(lines[-1], "close")
        self.assertIn("# dump", lines)
        # The suite's fonts give DejaVu Sans, which a replay finds itself.
        self.assertFalse([line for line in lines if line.startswith("font ")])
        for kept in ("clipboard 3", "keydown ctrl", "keydown V", "down right", "keydown 1"):
            self.assertIn(kept, lines)
        # Turned on, they show the state the session ended in.
        state = self.replay.run("\n".join("dump" if line == "# dump" else line for line in lines))
        self.assertIn('SpinEdit1.Text="13"', state.splitlines())
        self.assertTrue(re.search(r"^Calls=.*Button1Click:1,", state, re.M), state)

    def test_a_session_at_144_pixels_per_inch_replays_at_144(self):
        s = self.session(dpi=144, screen=(1920, 1200))
        recording = self.record(s)
        self.stroke(s, [scaled(p, 144) for p in [(100, 150), (300, 380), (150, 200)]])
        self.click(s, scaled(RED_ARROW, 144))
        s.xdotool(*self.move(s, *scaled((200, 300), 144)))
        last = "move %d %d" % scaled((200, 300), 144)
        harness.wait_until(lambda: last in recorded(recording), "the last move to be recorded")
        self.assertIn("dpi 144", recorded(recording).splitlines())
        expected = self.replayed(recording, ("window",))
        s.wait_client_matches(expected["window"], "the recorded window at 144 ppi")

    def test_another_font_than_the_common_one_is_named_by_its_file(self):
        s = self.session()
        config = os.path.join(s.tmp, "mono.conf")
        with open(config, "w") as f:
            f.write(PREFER_MONO % os.environ["FONTCONFIG_FILE"])
        env = dict(FONTCONFIG_FILE=config)
        recording = self.record(s, env)
        self.click(s, SPIN, "1", "type", "42")
        s.xdotool(*self.move(s, 200, 300))
        harness.wait_until(lambda: "move 200 300" in recorded(recording),
                           "the last move to be recorded")
        fonts = [line for line in recorded(recording).splitlines() if line.startswith("font ")]
        self.assertEqual(len(fonts), 1, fonts)
        self.assertIn("DejaVuSansMono", fonts[0])
        # Replayed under the suite's own fonts, it still shows the monospaced font.
        expected = self.replayed(recording, ("window",))
        s.wait_client_matches(expected["window"], "the recorded window in a monospaced font")

    def test_a_crash_leaves_a_script_up_to_it(self):
        s = self.session()
        recording = self.record(s)
        self.stroke(s, [(100, 150), (200, 250), (150, 300)])
        s.xdotool(*self.move(s, 120, 140))
        # Once the moves are handled, before the second that would have
        # written them out.
        wait_idle(s.program.pid)
        s.program.send_signal(signal.SIGSEGV)
        self.assertEqual(s.wait_program_exit(), -signal.SIGSEGV)
        lines = recorded(recording).splitlines()
        self.assertEqual(lines[-1], "move 120 140")
        expected = self.replay.picture(recorded(recording), "surface")
        drawn = self.replay.picture(
            "move 100 150\ndown left\nmove 200 250\nmove 150 300\nup left", "surface")
        self.assertFalse(expected.differences(drawn))

    def test_a_file_that_cannot_be_written_leaves_the_program_unrecorded(self):
        s = self.session()
        missing = os.path.join(s.tmp, "no-such-folder", "session.replay")
        s.start_program(self.mixpaint, env=dict(MIXPAINT_RECORD=missing))
        self.stroke(s, [(100, 150), (200, 250)])
        s.send_close_request()
        self.assertEqual(s.wait_program_exit(), 0)
        said = s.program_output().splitlines()
        self.assertEqual(len(said), 1, said)
        self.assertRegex(said[0], r"^mixpaint: cannot record to '.*session\.replay': .*; running "
                                  r"without recording$")
        self.assertFalse(os.path.exists(missing))

    def test_a_file_that_cannot_be_opened_without_waiting_is_refused(self):
        # A FIFO that nobody reads would hold the open, and the window with it.
        s = self.session()
        fifo = os.path.join(s.tmp, "session.replay")
        os.mkfifo(fifo)
        s.start_program(self.mixpaint, env=dict(MIXPAINT_RECORD=fifo))
        s.send_close_request()
        self.assertEqual(s.wait_program_exit(), 0)
        self.assertEqual(s.program_output(),
                         "mixpaint: cannot record to '%s': a pipe that nobody reads from; "
                         "running without recording\n" % fifo)

    def moves(self, s, count):
        """Moves over the surface, each recorded as a line or two."""
        commands = []
        for i in range(count):
            commands += ["mousemove"] + [str(v) for v in s.to_screen(60 + i % 300, 100 + i % 7)]
        s.xdotool(*commands)

    def test_a_write_that_fails_stops_the_recording_and_says_so_once(self):
        s = self.session()
        self.record(s, path="/dev/full")
        self.moves(s, 50)
        harness.wait_until(lambda: "stopped" in s.program_output(), "the failure to be said")
        # More lines, and the closing ones written at the end: nothing more said.
        self.moves(s, 50)
        wait_idle(s.program.pid)
        s.send_close_request()
        self.assertEqual(s.wait_program_exit(), 0)
        self.assertEqual(s.program_output(), "mixpaint: the recording to '/dev/full' stopped: "
                                             "No space left on device\n")

    def test_a_file_system_that_fills_up_keeps_whole_lines(self):
        if os.geteuid() != 0:
            self.skipTest("mounting a small file system needs root")
        s = self.session()
        small = os.path.join(s.tmp, "small")
        os.mkdir(small)
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=4k", "tmpfs", small],
                                 capture_output=True, text=True)
        if mounted.returncode != 0:
            self.skipTest("cannot mount a small file system: " + mounted.stderr.strip())
        self.addCleanup(subprocess.run, ["umount", small])
        recording = self.record(s, path=os.path.join(small, "session.replay"))
        self.moves(s, 600)
        harness.wait_until(lambda: "stopped" in s.program_output(), "the failure to be said")
        s.send_close_request()
        self.assertEqual(s.wait_program_exit(), 0)
        self.assertEqual(s.program_output(), "mixpaint: the recording to '%s' stopped: "
                                             "No space left on device\n" % recording)
        script = recorded(recording)
        self.assertGreater(len(script), 3000)
        self.assertTrue(script.endswith("\n"), script[-40:])
        # Every line whole: the script replays.
        self.replay.run(script)

    def test_a_hang_up_ends_the_program_as_sigterm_does(self):
        for how in (signal.SIGTERM, signal.SIGHUP):
            with self.subTest(how.name):
                s = self.session()
                recording = self.record(s)
                self.stroke(s, [(100, 150), (200, 250), (150, 300)])
                s.xdotool(*self.move(s, 120, 140))
                # Before the second that would have written the moves out.
                wait_idle(s.program.pid)
                s.program.send_signal(how)
                self.assertEqual(s.wait_program_exit(), 0)
                self.assertEqual(s.program_output(), "")
                lines = recorded(recording).splitlines()
                self.assertIn("move 120 140", lines)
                self.assertIn("# dump", lines)
                self.assertEqual(lines[-1], "close")
                s.close()


if __name__ == "__main__":
    harness.require_tools("xclip")
    harness.main()
