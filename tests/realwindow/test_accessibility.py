"""The window on the desktop's accessibility bus, as a screen reader sees it:
under a session bus of its own with the accessibility bus running and
accessibility on, pyatspi finds mixpaint, reads the tree against the
window's real geometry, sets a bar's value, clicks the button, and hears
the focus move with Tab. Skipped where at-spi2-core or pyatspi is missing."""

import os
import shutil
import subprocess
import sys
import tempfile

import harness

LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
SYSTEM_PYTHON = "/usr/bin/python3"
INSIDE = "MIXPAINT_A11Y_SESSION"


def missing():
    """What this test needs and does not find, or None."""
    if not os.path.exists(LAUNCHER):
        return "at-spi2-core (at-spi-bus-launcher) is not installed"
    if shutil.which("dbus-run-session") is None:
        return "dbus-run-session is not installed"
    try:
        import pyatspi  # noqa: F401
    except ImportError:
        return "python3-pyatspi is not installed for %s" % sys.executable
    return None


def bus_call(*args):
    return subprocess.run(["dbus-send", "--session", "--print-reply"] + list(args),
                          capture_output=True, text=True, timeout=harness.TIMEOUT)


class AccessibilityBus(harness.RealWindowTest):
    """A session with the accessibility bus running and accessibility on."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # One accessibility bus for the whole run: pyatspi stays connected
        # to the first one it finds. The switch below would otherwise be
        # stored in the user's own settings, outliving the test.
        # Its socket goes into a runtime folder of the run's own: in the
        # user's (or ~/.cache without one) runs started at once would share it.
        cls.runtime = tempfile.mkdtemp(prefix="mixpaint-a11y-")
        cls.launcher = subprocess.Popen([LAUNCHER, "--launch-immediately"],
                                        env=dict(os.environ, GSETTINGS_BACKEND="memory",
                                                 XDG_RUNTIME_DIR=cls.runtime),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        harness.wait_until(lambda: "true" in bus_call(
            "--dest=org.freedesktop.DBus", "/", "org.freedesktop.DBus.NameHasOwner",
            "string:org.a11y.Bus").stdout, "the accessibility bus")
        # What a desktop does when its screen reader runs: both switches on.
        for switch in ("IsEnabled", "ScreenReaderEnabled"):
            bus_call("--dest=org.a11y.Bus", "/org/a11y/bus",
                     "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
                     "string:" + switch, "variant:boolean:true")

    @classmethod
    def tearDownClass(cls):
        harness.stop(cls.launcher)
        shutil.rmtree(cls.runtime, ignore_errors=True)
        super().tearDownClass()

    def pump_until(self, condition, what):
        from gi.repository import GLib
        context = GLib.MainContext.default()

        def pumped():
            while context.iteration(False):
                pass
            return condition()
        return harness.wait_until(pumped, what)

    def find_app(self, session):
        """The program of `session` on the bus, not one an earlier test ended."""
        import pyatspi

        def found():
            for app in pyatspi.Registry.getDesktop(0):
                if app is not None and app.get_process_id() == session.program.pid:
                    return app
            return None
        return harness.wait_until(found, "mixpaint on the accessibility bus")


class Accessibility(AccessibilityBus):
    def test_tree_values_click_and_focus(self):
        import pyatspi
        s = self.session()
        s.start_program(self.mixpaint)
        app = self.find_app(s)
        self.assertEqual(app.name, "mixpaint")
        self.assertEqual(app.getRoleName(), "application")
        frame = app[0]
        self.assertEqual((frame.getRole(), frame.name), (pyatspi.ROLE_FRAME, "Form1"))
        left, top, width, height = s.client_rect()
        self.assertEqual(tuple(frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)),
                         (left, top, width, height))

        expected = [
            (pyatspi.ROLE_IMAGE, "Drawing surface"), (pyatspi.ROLE_SPIN_BUTTON, "Pen width"),
            (pyatspi.ROLE_SCROLL_BAR, "Red"), (pyatspi.ROLE_SCROLL_BAR, "Green"),
            (pyatspi.ROLE_SCROLL_BAR, "Blue"), (pyatspi.ROLE_TEXT, "Colour swatch"),
            (pyatspi.ROLE_PUSH_BUTTON, "цвет"), (pyatspi.ROLE_TEXT, "Red value"),
            (pyatspi.ROLE_TEXT, "Green value"), (pyatspi.ROLE_TEXT, "Blue value"),
        ]
        children = list(frame)
        self.assertEqual([(c.getRole(), c.name) for c in children], expected)
        image, spin, red, _, _, swatch, button, red_value = children[:8]
        self.assertTrue(image.description)
        self.assertTrue(spin.getState().contains(pyatspi.STATE_FOCUSED))
        self.assertEqual(spin.queryText().getText(0, -1), "0")
        self.assertEqual(spin.queryText().getText(0, 0), "")  # an empty range is no text
        # Cutting and pasting are the user's, through the keyboard: refused, not unknown.
        editable = swatch.queryEditableText()
        self.assertFalse(editable.cutText(0, 1))
        self.assertFalse(editable.pasteText(0))

        # Every control starts inside the window's client area on the screen
        # (the surface runs on below it, where the window scrolls).
        for c in children:
            x, y, w, h = c.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            self.assertTrue(left <= x < left + width and top <= y < top + height and w > 0
                            and h > 0, c.name)

        events = []
        pyatspi.Registry.registerEventListener(
            lambda e: events.append((e.type, e.source.name, e.detail1)),
            "object:state-changed:focused", "object:property-change:accessible-value",
            "object:text-changed")

        value = red.queryValue()
        self.assertEqual((value.minimumValue, value.maximumValue), (0, 255))
        value.currentValue = 200
        self.pump_until(lambda: red_value.queryText().getText(0, -1) == "200",
                        "the red readout to show 200")
        self.assertEqual(value.currentValue, 200)
        # CurrentColor shows in the swatch once the button is clicked.
        action = button.queryAction()
        self.assertEqual(action.getName(0), "click")
        action.doAction(0)
        sx, sy, sw, sh = swatch.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        harness.wait_until(lambda: s.screenshot().pixel(sx + sw // 2, sy + sh // 2) == (200, 0, 0),
                           "the swatch to take the colour RGB(200, 0, 0)")
        self.pump_until(lambda: any(e[0].startswith("object:property-change:accessible-value")
                                    and e[1] == "Red" for e in events), "the bar's value event")

        # Tab: the spin field loses the focus, the bar takes it.
        del events[:]
        s.xdotool("key", "Tab")
        focus = lambda: [e for e in events if e[0] == "object:state-changed:focused"]  # noqa: E731
        self.pump_until(lambda: len(focus()) >= 2, "two focus events")
        self.assertEqual(focus()[:2], [("object:state-changed:focused", "Pen width", 0),
                                       ("object:state-changed:focused", "Red", 1)])
        self.assertTrue(red.getState().contains(pyatspi.STATE_FOCUSED))

    def test_the_context_menu_is_a_popup_menu(self):
        """An edit box's context menu: a popup menu after the controls, its
        items named and sensitive where they can act, the highlighted one
        focused, an item's action choosing it."""
        import pyatspi
        s = self.session()
        s.start_program(self.mixpaint)
        s.own_clipboard("57")
        frame = self.find_app(s)[0]
        events = []
        pyatspi.Registry.registerEventListener(
            lambda e: events.append((e.source.name, e.detail1)), "object:state-changed:focused")
        x, y = s.to_screen(550, 330)
        s.xdotool("mousemove", str(x), str(y), "click", "3")
        harness.wait_until(lambda: frame.childCount == 11, "the menu on the tree")
        menu = frame[10]
        self.assertEqual(menu.getRole(), pyatspi.ROLE_POPUP_MENU)
        items = [(i.getRole(), i.name, i.getState().contains(pyatspi.STATE_SENSITIVE))
                 for i in menu]
        item = pyatspi.ROLE_MENU_ITEM
        self.assertEqual(items, [(item, "Undo", False), (item, "Cut", False),
                                 (item, "Copy", False), (item, "Paste", True),
                                 (item, "Delete", False), (item, "Select All", False)])
        mx, my, mw, mh = menu.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        self.assertEqual((mx, my), (x, y))
        s.xdotool("key", "Down")
        self.pump_until(lambda: ("Paste", 1) in events, "the highlighted item's focus")
        menu[3].queryAction().doAction(0)
        red_value = frame[7]
        self.pump_until(lambda: red_value.queryText().getText(0, -1) == "57",
                        "the clipboard's text pasted into the red readout")
        harness.wait_until(lambda: frame.childCount == 10, "the menu gone from the tree")

    def test_set_text_contents_answers_whether_it_took(self):
        """SetTextContents answers whether the text is now the one asked for:
        the spin field refuses letters and takes digits."""
        s = self.session()
        s.start_program(self.mixpaint)
        spin = next(c for c in self.find_app(s)[0] if c.name == "Pen width")
        editable = spin.queryEditableText()
        self.assertFalse(editable.setTextContents("abc"))
        self.assertEqual(spin.queryText().getText(0, -1), "0")
        self.assertTrue(editable.setTextContents("12"))
        self.assertEqual(spin.queryText().getText(0, -1), "12")

    def test_extents_at_a_scale_with_the_window_scrolled(self):
        """At 144 dpi the window scrolls its controls; after three notches
        of the wheel over its background every control's extents are its
        place in the headless replay of the same, moved by the window's
        scrolling, on the screen."""
        import pyatspi
        s = self.session(dpi=144)
        s.start_program(self.mixpaint)
        script = "dpi 144\nmove 20 20\nwheel 0 -3\n"
        sx, sy = s.to_screen(20, 20)
        s.xdotool("mousemove", str(sx), str(sy), "click", "--repeat", "3", "--delay", "30", "5")
        s.wait_client_matches(self.replay.picture(script), "the window scrolled at 144 dpi")
        dump = dict(line.split("=", 1) for line in self.replay.run(script + "dump\n").splitlines()
                    if "=" in line)
        scroll_x, scroll_y = (int(v) for v in dump["FormScrollBars"].split()[1].split(","))
        self.assertGreater(scroll_y, 0)
        bounds = {}
        for item in dump["Bounds"].split():
            name, rect = item.split(":")
            bounds[name] = tuple(int(v) for v in rect.split(","))
        names = {"Drawing surface": "Image1", "Pen width": "SpinEdit1", "Red": "ScrollBar1",
                 "Green": "ScrollBar2", "Blue": "ScrollBar3", "Colour swatch": "Edit1",
                 "цвет": "Button1", "Red value": "Edit2", "Green value": "Edit3",
                 "Blue value": "Edit4"}
        left, top, _, _ = s.client_rect()
        frame = self.find_app(s)[0]
        for control in frame:
            x, y, w, h = bounds[names[control.name]]
            self.assertEqual(tuple(control.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)),
                             (left + x - scroll_x, top + y - scroll_y, w, h), control.name)

    def test_tab_at_a_scale_scrolls_the_focused_control_into_view(self):
        """At 144 dpi most controls start outside the window's view. After
        each Tab the focused control's extents on the bus lie inside the
        client area, less the window's own bars: on a bare X server exactly
        where the headless replay of the same keys puts them; under openbox,
        whose frame resizes the client area after the start's focus has
        scrolled, within the view."""
        for name, options in [("no window manager", {}),
                              ("openbox", dict(openbox_config=harness.OPENBOX_PLAIN))]:
            with self.subTest(name):
                s = self.session(dpi=144, **options)
                s.start_program(self.mixpaint)
                self.check_tabs_show_the_focus(s, exact=not options)
                s.close()

    def check_tabs_show_the_focus(self, s, exact):
        import pyatspi
        frame = self.find_app(s)[0]
        names = {"Pen width": "SpinEdit1", "Red": "ScrollBar1", "Green": "ScrollBar2",
                 "Blue": "ScrollBar3", "Colour swatch": "Edit1", "цвет": "Button1",
                 "Red value": "Edit2", "Green value": "Edit3", "Blue value": "Edit4"}
        bars = 26  # 17 px at 96 dpi; both show at 144
        script = "dpi 144\n"
        for tabs in range(len(names) + 1):
            if tabs > 0:
                s.xdotool("key", "Tab")
                script += "key Tab\n"
            left, top, width, height = s.client_rect()
            dump = dict(line.split("=", 1) for line in
                        self.replay.run(script + "dump\n").splitlines() if "=" in line)
            focused_name = dump["Focus"]
            scroll_x, scroll_y = (int(v) for v in dump["FormScrollBars"].split()[1].split(","))
            x, y, w, h = next(tuple(int(v) for v in item.split(":")[1].split(","))
                              for item in dump["Bounds"].split()
                              if item.split(":")[0] == focused_name)
            expected = (left + x - scroll_x, top + y - scroll_y, w, h)

            def extents():
                for c in frame:
                    if c.getState().contains(pyatspi.STATE_FOCUSED):
                        if names.get(c.name) != focused_name:
                            return None
                        return tuple(c.queryComponent().getExtents(pyatspi.DESKTOP_COORDS))
                return None
            if exact:
                harness.wait_until(lambda: extents() == expected,
                                   "%s focused at %s, its place in the replay" % (
                                       focused_name, expected))
            fx, fy, fw, fh = harness.wait_until(extents, focused_name + " focused")
            self.assertTrue(left <= fx and fx + fw <= left + width - bars and top <= fy
                            and fy + fh <= top + height - bars, (focused_name, s.client_rect(),
                                                                 (fx, fy, fw, fh)))

    def test_an_edit_box_as_a_screen_reader_reads_it(self):
        """In an edit box: each character's extents on the screen and in the
        window, the character found again at the centre of its box, words
        and the line, the font and colours, and the caret and selection told
        as they change, the text's change first."""
        import pyatspi
        s = self.session()
        s.start_program(self.mixpaint)
        frame = self.find_app(s)[0]
        swatch = [c for c in frame if c.name == "Colour swatch"][0]
        self.assertTrue(swatch.queryComponent().grabFocus())
        harness.wait_until(lambda: swatch.getState().contains(pyatspi.STATE_FOCUSED),
                           "the swatch to take the focus")
        s.xdotool("type", "--delay", "30", "Wi wd")
        text = swatch.queryText()
        harness.wait_until(lambda: text.getText(0, -1) == "Wi wd", "the typed text")

        left, top, _, _ = s.client_rect()
        bx, by, bw, bh = swatch.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        previous_right = None
        for i in range(5):
            x, y, w, h = text.getCharacterExtents(i, pyatspi.DESKTOP_COORDS)
            self.assertEqual(text.getCharacterExtents(i, pyatspi.WINDOW_COORDS),
                             (x - left, y - top, w, h))
            self.assertTrue(w > 0 and bx <= x and x + w <= bx + bw and by <= y
                            and y + h <= by + bh, (i, (x, y, w, h)))
            if previous_right is not None:
                self.assertEqual(x, previous_right)  # each starts where the one before ends
            previous_right = x + w
            self.assertEqual(text.getOffsetAtPoint(x + w // 2, y + h // 2,
                                                   pyatspi.DESKTOP_COORDS), i)
            self.assertEqual(text.getOffsetAtPoint(x + w // 2 - left, y + h // 2 - top,
                                                   pyatspi.WINDOW_COORDS), i)
        self.assertEqual(text.getOffsetAtPoint(bx + 1, by + 1, pyatspi.DESKTOP_COORDS), -1)
        x0, y0, _, h0 = text.getCharacterExtents(0, pyatspi.DESKTOP_COORDS)
        self.assertEqual(text.getRangeExtents(0, 5, pyatspi.DESKTOP_COORDS),
                         (x0, y0, previous_right - x0, h0))

        self.assertEqual(text.getTextAtOffset(4, pyatspi.TEXT_BOUNDARY_WORD_START),
                         ("wd", 3, 5))
        self.assertEqual(text.getTextBeforeOffset(4, pyatspi.TEXT_BOUNDARY_WORD_START),
                         ("Wi ", 0, 3))
        self.assertEqual(text.getStringAtOffset(1, pyatspi.TEXT_GRANULARITY_WORD),
                         ("Wi ", 0, 3))
        self.assertEqual(text.getStringAtOffset(1, pyatspi.TEXT_GRANULARITY_LINE),
                         ("Wi wd", 0, 5))
        attributes = text.getDefaultAttributeSet()
        self.assertEqual((attributes["family-name"], attributes["fg-color"],
                          attributes["bg-color"]), ("DejaVu Sans", "0,0,0", "255,255,255"))
        run, start, end = text.getAttributeRun(2, True)
        self.assertIn("size:8.25", run)
        self.assertEqual((start, end), (0, 5))
        self.assertEqual(text.getAttributeRun(2, False), [[], 0, 5])  # none of its own
        self.assertEqual(text.getAttributeValue(0, "weight"), "400")

        events = []
        pyatspi.Registry.registerEventListener(
            lambda e: events.append((e.type, e.detail1) if e.source.name == "Colour swatch"
                                    else None),
            "object:text-caret-moved", "object:text-selection-changed", "object:text-changed")
        expected = [("object:text-caret-moved", 0),
                    ("object:text-selection-changed", 0), ("object:text-caret-moved", 5),
                    ("object:text-changed:delete", 0), ("object:text-selection-changed", 0),
                    ("object:text-caret-moved", 0)]
        s.xdotool("key", "--delay", "30", "Home", "shift+End", "BackSpace")
        heard = lambda: [e for e in events if e is not None]  # noqa: E731
        self.pump_until(lambda: len(heard()) >= len(expected), "the edit box's events")
        self.assertEqual(heard(), expected)


def main():
    reason = missing()
    if reason is None and not os.environ.get(INSIDE):
        # A session bus of our own, where the accessibility bus is started.
        env = dict(os.environ, **{INSIDE: "1"})
        sys.exit(subprocess.call(["dbus-run-session", "--", sys.executable] + sys.argv, env=env))
    if reason is not None and os.path.exists(SYSTEM_PYTHON) and sys.executable != SYSTEM_PYTHON \
            and not os.environ.get("MIXPAINT_A11Y_SYSTEM_PYTHON"):
        # pyatspi comes with the system's Python.
        env = dict(os.environ, MIXPAINT_A11Y_SYSTEM_PYTHON="1")
        sys.exit(subprocess.call([SYSTEM_PYTHON] + sys.argv, env=env))
    if reason is not None:
        print("skipped: " + reason)
        sys.exit(harness.SKIP_CODE)
    harness.main()


if __name__ == "__main__":
    main()
