"""The window maps at its designed place and size, with its caption, class
and icon, and shows what the headless host shows for the same state."""

import os
import re
import shutil
import tempfile

import harness


class Placement(harness.RealWindowTest):
    def test_designed_place_caption_class_icon_and_picture(self):
        s = self.session()
        window = s.start_program(self.mixpaint)

        # No window manager: no frame is reported, so the default frame is
        # taken and the client area is the outer rectangle less that frame.
        left, top, width, height = harness.DESIGNED_OUTER
        fl, ft, fr, fb = harness.DEFAULT_FRAME
        self.assertEqual(s.client_rect(), (left + fl, top + ft, width - fl - fr, height - ft - fb))

        self.assertIn('_NET_WM_NAME(UTF8_STRING) = "Form1"',
                      s.run(["xprop", "-id", window, "_NET_WM_NAME"]))
        # Task bars that show the icon's name read it here.
        self.assertIn('= "Form1"', s.run(["xprop", "-id", window, "WM_ICON_NAME"]))
        # The class is the desktop entry's StartupWMClass, which matches
        # the window to its launcher.
        self.assertEqual(self.startup_wm_class(), "mixpaint")
        self.assertIn('WM_CLASS(STRING) = "mixpaint", "mixpaint"',
                      s.run(["xprop", "-id", window, "WM_CLASS"]))
        self.assertEqual(self.window_icon(s, window), self.mainicon())

        # The same pixels as on the headless host, once the caret is in the
        # phase the replay pictures it in (shown, as right after start).
        expected = self.replay.picture("start")
        s.wait_client_matches(expected, "the client area as save window shows it")

    def test_a_later_frame_leaves_a_moved_window_where_it_is(self):
        # The first frame a window manager reports places the window for it;
        # after the user moved it, a later change of frame (a new theme) does
        # not put it back at its designed place. Here the test stands in for
        # the window manager, setting the frame itself.
        s = self.session()
        window = s.start_program(self.mixpaint)

        def set_frame(left, right, top, bottom):
            s.run(["xprop", "-id", window, "-f", "_NET_FRAME_EXTENTS", "32c", "-set",
                   "_NET_FRAME_EXTENTS", "%d, %d, %d, %d" % (left, right, top, bottom)])

        left, top, _, _ = harness.DESIGNED_OUTER
        set_frame(2, 2, 24, 3)
        harness.wait_until(lambda: s.client_rect()[:2] == (left + 2, top + 24),
                           "the window placed for the reported frame")
        s.xdotool("windowmove", "--sync", window, "300", "260")
        moved = s.client_rect()
        set_frame(4, 4, 30, 5)
        # The window handles its events in order: once it shows the key typed
        # after the new frame, it has handled the frame too.
        s.xdotool("key", "7")
        s.wait_client_matches(self.replay.picture("frame 2 24 2 3\ntype 7"),
                              "the key typed after the new frame")
        self.assertEqual(s.client_rect()[:2], moved[:2])

    def test_a_window_uncovered_shows_its_picture_again(self):
        expected = self.replay.picture("start")
        s = self.session()
        s.start_program(self.mixpaint)
        s.wait_client_matches(expected, "the client area before it is covered")
        rect = s.client_rect()
        left, top, width, height = rect
        # Covering the middle of the client area: its centre turns black.
        cover = (left + width // 4, top + height // 4, width // 2, height // 2)
        harness.cover_for_a_moment(
            s.display, cover,
            lambda: s.screenshot().pixel(left + width // 2, top + height // 2) == (0, 0, 0))
        s.wait_client_matches(expected, "the client area once uncovered")

    def test_a_second_start_draws_the_same_with_the_fonts_it_kept(self):
        expected = self.replay.picture("start")
        cache = tempfile.mkdtemp(prefix="mixpaint-cache-")
        self.addCleanup(shutil.rmtree, cache, True)
        for start in ("first", "second"):
            with self.subTest(start):
                s = self.session()
                s.env["XDG_CACHE_HOME"] = cache
                s.start_program(self.mixpaint)
                s.wait_client_matches(expected, "the client area at the %s start" % start)
                s.send_close_request()
                self.assertEqual(s.wait_program_exit(), 0, s.program_output())
                s.close()
                # What the second start finds: the first one's matches.
                self.assertTrue(os.path.isfile(os.path.join(cache, "mixpaint", "font-matches")))

    def test_designed_outer_place_inside_a_window_managers_frame(self):
        if harness.missing_tools("openbox"):
            self.skipTest("openbox is not installed")
        s = self.session(openbox_config=harness.OPENBOX_PLAIN)
        s.start_program(self.mixpaint)
        left, top, width, height = harness.DESIGNED_OUTER
        fl, ft, fr, fb = s.frame_extents()
        self.assertNotEqual((fl, ft, fr, fb), (0, 0, 0, 0))
        # Once the frame is known the window is placed for it: frame and
        # client together make the designed outer rectangle.
        harness.wait_until(
            lambda: s.client_rect() == (left + fl, top + ft, width - fl - fr, height - ft - fb),
            "client plus frame to be the designed outer rectangle")

    def test_moved_onto_a_screen_too_small_for_the_designed_place(self):
        left, top, width, height = harness.DESIGNED_OUTER
        fl, ft, fr, fb = harness.DEFAULT_FRAME
        cases = [
            ("a 1366 x 768 laptop: up just enough", (1366, 768), (left, 768 - height, width, height)),
            ("smaller than the window: the screen's size", (800, 600), (0, 0, 800, 600)),
        ]
        for what, screen, (want_left, want_top, want_width, want_height) in cases:
            with self.subTest(what):
                s = self.session(screen=screen)
                s.start_program(self.mixpaint)
                harness.wait_until(
                    lambda: s.client_rect() == (want_left + fl, want_top + ft,
                                                want_width - fl - fr, want_height - ft - fb),
                    "the window at (%d, %d) on a %d x %d screen" % (
                        want_left, want_top, screen[0], screen[1]))
                s.close()

    def test_the_frame_stays_on_a_small_screen_under_a_window_manager(self):
        """On 800 x 600 the window manager's whole frame lies on the work
        area, so its caption's close button is there to click: openbox
        draws a thin frame on the whole screen, icewm a thicker one above
        its taskbar."""
        starts = {"openbox": lambda: self.session(screen=(800, 600),
                                                  openbox_config=harness.OPENBOX_PLAIN),
                  "icewm": lambda: self.icewm_session((800, 600))}
        ran = 0
        for wm, start in starts.items():
            if harness.missing_tools(wm):
                continue
            ran += 1
            with self.subTest(wm):
                s = start()
                s.start_program(self.mixpaint)
                fl, ft, fr, fb = s.frame_extents()
                self.assertGreater(ft, 0)
                wl, wt, ww, wh = s.work_area()

                def frame_on_work_area():
                    x, y, w, h = s.client_rect()
                    frame = (x - fl, y - ft, w + fl + fr, h + ft + fb)
                    on = (frame[0] >= wl and frame[1] >= wt and frame[0] + frame[2] <= wl + ww
                          and frame[1] + frame[3] <= wt + wh)
                    return frame if on else None
                fx, fy, fw, _ = harness.wait_until(frame_on_work_area,
                                                   "the frame on the work area under " + wm)
                # The close button ends the caption on the right: a click
                # there closes the window.
                s.xdotool("mousemove", str(fx + fw - fr - ft // 2), str(fy + ft // 2),
                          "click", "1")
                self.assertEqual(s.wait_program_exit(), 0, s.program_output())
                s.close()
        if ran == 0:
            self.skipTest("neither openbox nor icewm is installed")

    def icewm_session(self, screen):
        s = self.session(screen=screen)
        s.start_icewm()
        return s

    def startup_wm_class(self):
        path = os.path.join(os.environ["MIXPAINT_SOURCE_DIR"], "data", "org.mixpaint.mixpaint.desktop")
        with open(path, encoding="utf-8") as f:
            return re.search(r"^StartupWMClass=(.*)$", f.read(), re.M).group(1)

    def window_icon(self, s, window):
        """_NET_WM_ICON as (width, height, RGBA bytes)."""
        text = s.run(["xprop", "-id", window, "-notype", "32c", "_NET_WM_ICON"])
        numbers = [int(n) for n in re.findall(r"\d+", text.split("=", 1)[1])]
        width, height, argb = numbers[0], numbers[1], numbers[2:]
        self.assertEqual(len(argb), width * height, "one icon, whole")
        rgba = bytearray()
        for p in argb:
            rgba += bytes(((p >> 16) & 255, (p >> 8) & 255, p & 255, (p >> 24) & 255))
        return width, height, bytes(rgba)

    def mainicon(self):
        """MAINICON as the build decoded it for the desktop's icon theme."""
        return harness.read_png(os.environ["MIXPAINT_ICON_PNG"])


if __name__ == "__main__":
    harness.main()
