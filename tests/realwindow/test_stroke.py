"""A stroke drawn with the real pointer, with a drag that leaves the window
and comes back, paints the surface exactly as the same stroke in a replay;
so does a fill with the right button after it."""

import harness

# Client pixels: into Image1, out of the window to the left and above it,
# back in, out past the bottom right corner, back, released inside.
STROKE = [(100, 150), (200, 250), (-50, 300), (-80, -40), (150, 400), (300, 200),
          (900, 700), (250, 90), (120, 120)]
# A right click in the area the stroke closed off fills it.
FILL_AT = (300, 400)


class Stroke(harness.RealWindowTest):
    def test_drag_out_of_the_window_and_back(self):
        expected = self.replay.picture(self.replay_script(), "surface")

        s = self.session()
        s.start_program(self.mixpaint)
        commands = []
        for i, (x, y) in enumerate(STROKE):
            sx, sy = s.to_screen(x, y)
            # Each move waits until the X server has made it: X merges pointer
            # moves still queued, as it would those of a fast hand, and the
            # replay moves to every point.
            commands += ["mousemove", "--sync", str(sx), str(sy)]
            if i == 0:
                commands += ["mousedown", "1"]
        commands += ["mouseup", "1"]
        fx, fy = s.to_screen(*FILL_AT)
        commands += ["mousemove", "--sync", str(fx), str(fy), "click", "3"]
        s.xdotool(*commands)
        s.wait_client_matches(expected, "the stroke on the surface", region=harness.IMAGE1)

    def replay_script(self):
        lines = ["move %d %d" % STROKE[0], "down left"]
        lines += ["move %d %d" % p for p in STROKE[1:]]
        lines.append("up left")
        lines.append("click right %d %d" % FILL_AT)
        return "\n".join(lines)


if __name__ == "__main__":
    harness.main()
