"""Started maximised, the way this desktop can do it (the window manager's
rule for the window's class), the window fills the screen and every control
stays at its designed place."""

import harness

# openbox with one rule: windows of the class "mixpaint" start maximised.
OPENBOX_CONFIG = """<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <applications>
    <application class="mixpaint">
      <maximized>true</maximized>
    </application>
  </applications>
</openbox_config>
"""

DESIGNED_BOUNDS = ("Bounds=Image1:64,88,369,441 SpinEdit1:600,240,121,22 "
                   "ScrollBar1:600,320,209,25 ScrollBar2:600,360,209,25 "
                   "ScrollBar3:600,400,217,25 Edit1:592,480,65,21 Button1:528,480,41,25 "
                   "Edit2:544,320,33,21 Edit3:544,360,33,21 Edit4:544,400,33,21")


class Maximized(harness.RealWindowTest):
    def test_started_maximised_by_the_window_manager(self):
        s = self.session(openbox_config=OPENBOX_CONFIG)
        window = s.start_program(self.mixpaint)
        harness.wait_until(
            lambda: "_NET_WM_STATE_MAXIMIZED_VERT, _NET_WM_STATE_MAXIMIZED_HORZ" in s.run(
                ["xprop", "-id", window, "_NET_WM_STATE"]), "the window to be maximised")
        frame = s.frame_extents()
        width, height = s.screen
        left, top, right, bottom = frame
        harness.wait_until(lambda: s.client_rect() == (left, top, width - left - right,
                                                       height - top - bottom),
                           "the client area to fill the screen inside the frame")

        # The same window on the headless host: the frame this window manager
        # gives a maximised window, the same screen, started maximised.
        setup = "frame %d %d %d %d\nscreen %d %d\nshow maximized" % (frame + s.screen)
        dump = self.replay.run(setup + "\ndump\n")
        self.assertIn("Window=maximized", dump)
        self.assertIn(DESIGNED_BOUNDS, dump)
        s.wait_client_matches(self.replay.picture(setup), "the maximised window")


if __name__ == "__main__":
    harness.require_tools("openbox")
    harness.main()
