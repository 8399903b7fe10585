"""Input is handled in the order the user made it, keys and the pointer
alike: with the program held still (as a program busy with its work is),
a key then a click, a click then a key, and a key, a wheel notch and a press
in one burst each come out in the order sent, 20 runs of 20, in the
recording of the session (a replay's equivalent of what the window was
given); and a character typed before a click lands in the control that had
the focus when it was typed."""

import os
import signal

import harness

RUNS = 20
# The red bar's readout box, Edit2, in client pixels; two places in it, so
# that every burst moves the pointer.
EDIT2 = [(556, 330), (564, 330)]
INPUT_WORDS = ("keydown", "keyup", "down", "up", "wheel")


def recorded_input(path):
    """The recording's key and button lines (moves left out), in order."""
    with open(path, encoding="utf-8") as f:
        return [line for line in f.read().splitlines() if line.split(" ")[0] in INPUT_WORDS]


class InputOrder(harness.RealWindowTest):
    def while_stopped(self, s, commands):
        s.program.send_signal(signal.SIGSTOP)
        try:
            s.xdotool(*commands)
        finally:
            s.program.send_signal(signal.SIGCONT)

    def test_bursts_come_out_in_the_order_sent(self):
        click = ["click", "1"]
        key = ["key", "7"]
        cases = [
            ("a key then a click", key + click,
             ["keydown 7", "keyup 7", "down left", "up left"]),
            ("a click then a key", click + key,
             ["down left", "up left", "keydown 7", "keyup 7"]),
            ("a key, a wheel notch and a press", key + ["click", "4", "mousedown", "1",
                                                        "mouseup", "1"],
             ["keydown 7", "keyup 7", "wheel 0 1", "down left", "up left"]),
        ]
        for name, burst, lines in cases:
            with self.subTest(name):
                s = self.session()
                recording = os.path.join(s.tmp, "session.replay")
                s.start_program(self.mixpaint, env=dict(MIXPAINT_RECORD=recording))
                places = [s.to_screen(*place) for place in EDIT2]
                for run in range(RUNS):
                    x, y = places[run % 2]
                    self.while_stopped(s, ["mousemove", str(x), str(y)] + burst)
                want = lines * RUNS
                harness.wait_until(lambda: len(recorded_input(recording)) >= len(want),
                                   "the %d runs of %s to be recorded" % (RUNS, name))
                got = recorded_input(recording)
                for run in range(RUNS):
                    part = slice(run * len(lines), (run + 1) * len(lines))
                    self.assertEqual(got[part], lines, "run %d of %d" % (run + 1, RUNS))
                self.assertEqual(len(got), len(want))
                s.close()

    def test_a_typed_character_lands_where_the_focus_was(self):
        # The spin field has the focus from the start; 7 typed, then a click
        # into Edit2: the spin field takes the 7, Edit2 the focus.
        s = self.session()
        s.start_program(self.mixpaint)
        x, y = s.to_screen(*EDIT2[0])
        self.while_stopped(s, ["key", "7", "mousemove", str(x), str(y), "click", "1"])
        script = "type 7\nclick left %d %d" % EDIT2[0]
        self.assertIn('SpinEdit1.Text="7"', self.replay.run(script + "\ndump\n"))
        s.wait_client_matches(self.replay.picture(script), "7 in the spin field, Edit2 focused")


if __name__ == "__main__":
    harness.main()
