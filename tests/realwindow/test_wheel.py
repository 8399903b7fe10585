"""The mouse wheel in a real window (the X server's wheel buttons): over the
spin field, over a scroll bar, and scrolling the window itself at 144
pixels per inch (horizontally over its horizontal bar), each matching the headless replay of the same notches."""

import harness

# X's wheel buttons: away from the user, towards the user, left, right.
UP, DOWN, LEFT, RIGHT = "4", "5", "6", "7"


class Wheel(harness.RealWindowTest):
    def turn(self, s, x, y, button, notches):
        sx, sy = s.to_screen(x, y)
        s.xdotool("mousemove", str(sx), str(sy), "click", "--repeat", str(notches),
                  "--delay", "30", button)

    def step(self, s, script, x, y, button, notches, replay, what):
        self.turn(s, x, y, button, notches)
        script.append("move %d %d\n%s" % (x, y, replay))
        s.wait_client_matches(self.replay.picture("\n".join(script)), what)

    def test_controls_take_the_wheel(self):
        s = self.session()
        s.start_program(self.mixpaint)
        script = []
        self.step(s, script, 650, 250, UP, 3, "wheel 0 3", "the spin field after 3 notches up")
        self.step(s, script, 650, 250, DOWN, 1, "wheel 0 -1", "the spin field after a notch down")
        self.step(s, script, 700, 332, DOWN, 4, "wheel 0 -4", "ScrollBar1 after 4 notches down")
        self.step(s, script, 700, 332, RIGHT, 2, "wheel 2 0", "ScrollBar1 after 2 notches right")

    def test_the_window_scrolls_at_144_ppi(self):
        s = self.session(dpi=144)
        s.start_program(self.mixpaint)
        script = ["dpi 144"]
        self.step(s, script, 40, 40, DOWN, 2, "wheel 0 -2", "the window scrolled down")
        self.step(s, script, 40, 40, RIGHT, 1, "wheel 1 0", "the window scrolled right")
        # Over the window's horizontal bar the wheel scrolls horizontally only.
        self.step(s, script, 400, 588, DOWN, 2, "wheel 0 -2",
                  "the window scrolled right over its horizontal bar")


if __name__ == "__main__":
    harness.require_tools("xdotool")
    harness.main()
