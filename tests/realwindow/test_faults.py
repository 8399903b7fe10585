"""Faults from outside the program, in a real window: no font at all, the X
server going away, the clipboard's owner gone or hung at the paste,
sending a text without end or no text at all, absurd screen resolutions. The program goes on, or ends, as it should: never a
crash, a hang or an allocation out of all proportion, and nothing said that
need not be."""

import ctypes
import os
import signal
import time

import harness

# A desktop that has no font at all.
NO_FONTS = os.path.join(os.environ["MIXPAINT_SOURCE_DIR"], "tests", "no_fonts.conf")

# The most memory the program may have held once its drawing surface exists:
# well above what it needs at the highest resolution it takes (the surface is
# then 69 MB), far below what a surface at a refused one would take (1.6 GB
# at 4800 dpi).
PEAK_MEMORY_LIMIT_KB = 400 * 1024

# A clipboard owner of the tests' own that sends its text in pieces for ever.
ENDLESS_OWNER = os.environ["MIXPAINT_ENDLESS_OWNER"]


def clipboard_owner(display_name, selection=b"CLIPBOARD"):
    """The window that owns the clipboard (or another selection; 0 for none),
    asked of the X server without asking the owner for anything."""
    with harness.xlib_display(display_name) as (xlib, display):
        xlib.XInternAtom.restype = ctypes.c_ulong
        xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        xlib.XGetSelectionOwner.restype = ctypes.c_ulong
        xlib.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        return xlib.XGetSelectionOwner(display, xlib.XInternAtom(display, selection, 0))


def peak_memory_kb(pid):
    """The most resident memory the process has had so far (VmHWM)."""
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise AssertionError("no VmHWM for process %d" % pid)


class Faults(harness.RealWindowTest):
    def close_and_expect_silence(self, s):
        s.send_close_request()
        self.assertEqual(s.wait_program_exit(), 0, s.program_output())
        self.assertEqual(s.program_output(), "")

    def test_no_font_at_all(self):
        env = {"FONTCONFIG_FILE": NO_FONTS}
        # The built-in face, as the headless host draws it with no font either.
        expected = self.replay.picture("", env=env)
        s = self.session()
        s.start_program(self.mixpaint, env=env)
        s.wait_client_matches(expected, "the window in the built-in face")
        self.close_and_expect_silence(s)

    def test_the_x_server_going_away(self):
        ways = [
            ("killed while the program is idle", signal.SIGKILL, False),
            ("ended while a drag holds the pointer", signal.SIGTERM, True),
        ]
        for name, how, dragging in ways:
            with self.subTest(name):
                s = self.session()
                s.start_program(self.mixpaint)
                if dragging:
                    x, y = s.to_screen(100, 100)
                    s.xdotool("mousemove", str(x), str(y), "mousedown", "1",
                              "mousemove", str(x + 40), str(y + 30))
                s.x_server.send_signal(how)
                s.x_server.wait(timeout=harness.TIMEOUT)
                gone = time.monotonic()
                status = s.wait_program_exit()
                took = time.monotonic() - gone
                # An exit of its own, not a signal: no core dump.
                self.assertEqual(status, 1, s.program_output())
                self.assertLess(took, 1.0)
                self.assertEqual(s.program_output(),
                                 'mixpaint: the connection to the display "%s" was lost\n'
                                 % s.display)
                s.close()

    def test_the_clipboards_owner_gone_or_hung_at_the_paste(self):
        # Ctrl+V in the spin field (focused at the start, its text selected),
        # then 5, then the whole text copied: the program owns the clipboard
        # once the paste has returned, and the text shows what it pasted.
        # The host waits 1 s for an owner that does not answer; the test only
        # checks that the paste returns (how long it took is printed, and the
        # figures are in docs/reliability.md).
        cases = [
            ("an owner that serves", None, "425"),
            ("an owner killed just before the paste", "killed", "5"),
            ("an owner that never answers", "stopped", "5"),
        ]
        for name, fault, text in cases:
            with self.subTest(name):
                s = self.session()
                s.start_program(self.mixpaint)
                owner = s.own_clipboard("42")
                theirs = clipboard_owner(s.display)
                try:
                    if fault == "killed":
                        owner.kill()
                        owner.wait()
                        harness.wait_until(lambda: clipboard_owner(s.display) == 0,
                                           "the X server to see the owner gone")
                    elif fault == "stopped":
                        owner.send_signal(signal.SIGSTOP)
                    start = time.monotonic()
                    s.xdotool("key", "ctrl+v", "5", "ctrl+a", "ctrl+c")
                    # The pointer moves over the surface while the paste waits.
                    for x in (150, 160, 170):
                        s.xdotool("mousemove", *map(str, s.to_screen(x, 200)))
                    harness.wait_until(lambda: clipboard_owner(s.display) not in (0, theirs),
                                       "mixpaint to own the clipboard", pause=0.01)
                    took = time.monotonic() - start
                finally:
                    owner.kill()
                    owner.wait()
                print("%s: the paste returned within %.2f s" % (name, took))
                self.assertEqual(s.clipboard(), text)
                # The pointer still reaches the window: a stroke draws.
                sx, sy = s.to_screen(100, 250)
                fx, fy = s.to_screen(200, 250)
                s.xdotool("mousemove", "--sync", str(sx), str(sy), "mousedown", "1",
                          "mousemove", "--sync", str(fx), str(fy), "mouseup", "1")
                harness.wait_until(lambda: s.screenshot().pixel(*s.to_screen(150, 250)) == (0, 0, 0),
                                   "the stroke after the paste")
                self.close_and_expect_silence(s)

    def test_a_clipboard_owner_that_never_ends_its_text(self):
        # Pieces of a megabyte at once run into the paste's bound in size, a
        # byte every 0.1 s into its bound in time. Either way the paste gives
        # nothing and the program goes on: 5 typed after it and the whole
        # text copied reach the clipboard.
        cases = [
            ("pieces of 1 MiB at once", 1024 * 1024, 0),
            ("a byte every 0.1 s", 1, 100),
        ]
        for name, piece_bytes, pause_ms in cases:
            with self.subTest(name):
                s = self.session()
                s.start_program(self.mixpaint)
                s.spawn([ENDLESS_OWNER, str(piece_bytes), str(pause_ms)], "endless-owner")
                theirs = harness.wait_until(lambda: clipboard_owner(s.display),
                                            "the endless owner to own the clipboard")
                s.xdotool("key", "ctrl+v", "5", "ctrl+a", "ctrl+c")
                # Asked of the X server: xclip would wait on the endless owner too.
                harness.wait_until(lambda: clipboard_owner(s.display) not in (0, theirs),
                                   "mixpaint to own the clipboard after the paste")
                self.assertEqual(s.clipboard(), "5")
                self.close_and_expect_silence(s)

    def test_a_paste_that_brings_no_text(self):
        # The spin field has focus at the start with its "0" selected. An
        # owner that answers with no text (the property None, or STRING in
        # 32-bit units) gives nothing to paste: the selection stays. Ctrl+V,
        # End and 5 then make "05" (a paste that deleted the "0" would leave
        # "5"); a middle click at the field's left edge and 5 make "5" (one
        # that moved the caret there first would leave "50"). The whole text
        # copied shows it.
        cases = [
            ("ctrl+v, the property None", "none", "clipboard", "05"),
            ("ctrl+v, STRING in 32-bit units", "string32", "clipboard", "05"),
            ("a middle click, the property None", "none", "primary", "5"),
            ("a middle click, STRING in 32-bit units", "string32", "primary", "5"),
        ]
        for name, how, selection, text in cases:
            with self.subTest(name):
                s = self.session()
                s.start_program(self.mixpaint)
                atom = selection.upper().encode()
                s.spawn([ENDLESS_OWNER, "--no-text", how, selection], "no-text-owner")
                theirs = harness.wait_until(lambda: clipboard_owner(s.display, atom),
                                            "the owner to own the " + selection)
                if selection == "clipboard":
                    s.xdotool("key", "ctrl+v", "End", "5")
                else:
                    x, y = s.to_screen(602, 251)
                    s.xdotool("mousemove", str(x), str(y), "click", "2", "key", "5")
                s.xdotool("key", "ctrl+a", "ctrl+c")
                harness.wait_until(lambda: clipboard_owner(s.display) not in (0, theirs),
                                   "mixpaint to own the clipboard after the paste")
                self.assertEqual(s.clipboard(), text)
                self.close_and_expect_silence(s)

    def test_absurd_screen_resolutions(self):
        # Each resolution the program takes gives the layout mixpaint-replay
        # gives for it; one it refuses leaves the default of 96.
        cases = [
            ("the X server's 1 dpi", dict(dpi=1), "dpi 1"),
            ("the X server's 10000 dpi, refused", dict(dpi=10000), ""),
            ("Xft.dpi 1", dict(xft_dpi=1), "dpi 1"),
            ("Xft.dpi 1000", dict(xft_dpi=1000), "dpi 1000"),
            ("Xft.dpi 4800, refused", dict(xft_dpi=4800), ""),
            ("Xft.dpi 10000, refused", dict(xft_dpi=10000), ""),
        ]
        for name, screen, setup in cases:
            with self.subTest(name):
                expected = self.replay.picture(setup)
                s = self.session(**screen)
                s.start_program(self.mixpaint)
                s.wait_client_matches(expected, "the window at " + name)
                # The spin field's first change makes the drawing surface;
                # its text copied back says the change has been handled.
                s.xdotool("key", "Up", "ctrl+a", "ctrl+c")
                harness.wait_until(lambda: s.clipboard() == "1", "the spin field to hold 1")
                self.assertLess(peak_memory_kb(s.program.pid), PEAK_MEMORY_LIMIT_KB)
                self.close_and_expect_silence(s)
                s.close()


if __name__ == "__main__":
    harness.require_tools("xclip")
    harness.main()
