"""A screen of 144 pixels per inch, told by the X server's own resolution or
by the desktop's Xft.dpi resource, gives the scaled layout; the window's
outer size stays as designed."""

import harness

SCREENS = [
    ("the X server's resolution", dict(dpi=144)),
    ("the Xft.dpi resource", dict(dpi=96, xft_dpi=144)),
]


class Resolution(harness.RealWindowTest):
    def test_144_pixels_per_inch(self):
        # The headless host's picture of the same screen; its layout is scaled.
        dump = self.replay.run("dpi 144\ndump\n")
        self.assertNotIn("Image1:64,88,369,441", dump)
        expected = self.replay.picture("dpi 144")
        for name, options in SCREENS:
            with self.subTest(name):
                s = self.session(**options)
                s.start_program(self.mixpaint)
                left, top, width, height = harness.DESIGNED_OUTER
                fl, ft, fr, fb = harness.DEFAULT_FRAME
                self.assertEqual(s.client_rect(),
                                 (left + fl, top + ft, width - fl - fr, height - ft - fb))
                s.wait_client_matches(expected, "the window at 144 dpi from " + name)
                s.close()


if __name__ == "__main__":
    harness.main()
