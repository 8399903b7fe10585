"""The window takes the pointer's input in the order the user made it: a
press sent right after the move that brings the pointer to its place is
handled after that move, in the recording of the session (a replay's
equivalent of what the window was given), and the pointer leaving right
after a click leaves no control shown under it. Each is sent many times
over while the program is busy, so that what it then reads has waited
together."""

import os
import signal

import harness

# The first mixer bar's right arrow, which shows the pointer over it.
RED_ARROW = (801, 332)
# Places in Image1 (client pixels), each new one away from the last.
DOTS = [(80 + 37 * (i % 8), 110 + 41 * (i // 8) + 3 * (i % 8)) for i in range(32)]
# Where the program has surely taken all that came before.
LAST_MOVE = (200, 300)


def recorded(path):
    with open(path, encoding="utf-8") as f:
        return f.read().splitlines()


class PointerOrder(harness.RealWindowTest):
    def screen(self, s, point):
        return [str(v) for v in s.to_screen(*point)]

    def while_busy(self, s, commands):
        """Sends `commands` while the program is held still, as a program busy
        with its work is: everything it then reads has waited together."""
        s.program.send_signal(signal.SIGSTOP)
        try:
            s.xdotool(*commands)
        finally:
            s.program.send_signal(signal.SIGCONT)

    def settle(self, s, recording):
        """Ends with a move the recording shows: what came before is handled."""
        s.xdotool("mousemove", "--sync", *self.screen(s, LAST_MOVE))
        last = "move %d %d" % LAST_MOVE
        harness.wait_until(lambda: last in recorded(recording), "the last move to be recorded")

    def test_a_press_comes_after_the_move_before_it(self):
        s = self.session()
        recording = os.path.join(s.tmp, "session.replay")
        s.start_program(self.mixpaint, env=dict(MIXPAINT_RECORD=recording))
        commands = []
        for dot in DOTS:
            commands += ["mousemove"] + self.screen(s, dot) + ["mousedown", "1", "mouseup", "1"]
        self.while_busy(s, commands)
        self.settle(s, recording)

        # Each press where the move before it brought the pointer, and no
        # move handled later than the presses after it.
        lines = [line for line in recorded(recording)
                 if line.split(" ")[0] in ("move", "down", "up")]
        first = lines.index("move %d %d" % DOTS[0])
        expected = []
        for dot in DOTS:
            expected += ["move %d %d" % dot, "down left", "up left"]
        self.assertEqual(lines[first:], expected + ["move %d %d" % LAST_MOVE])

    def test_a_leave_comes_after_the_last_move_inside(self):
        s = self.session()
        s.start_program(self.mixpaint)
        outside = self.screen(s, (-40, -40))
        clicks = 12
        commands = []
        for _ in range(clicks):
            commands += ["mousemove"] + self.screen(s, RED_ARROW) + ["click", "1"]
            commands += ["mousemove"] + outside
        self.while_busy(s, commands)
        # The arrow clicked as often, and shown with no pointer over it: as
        # after a move to a bare place of the window, a leave being no command
        # of a replay.
        script = "\n".join(["click left %d %d" % RED_ARROW] * clicks + ["move 4 4"])
        s.wait_client_matches(self.replay.picture(script), "the arrow left after its clicks")


if __name__ == "__main__":
    harness.main()
