"""Keys as a screen reader hears them: a keystroke listener registered as a
screen reader registers it (synchronous, preemptive, every modifier
combination) hears each key typed into the spin field and an edit box
before the window acts on it, with its keysym, code, modifiers and text;
a key it consumes does nothing in the window, and the next one does.
Skipped where at-spi2-core or pyatspi is missing."""

import subprocess

import harness
import test_accessibility
from test_accessibility import AccessibilityBus

KEY_PRESS, KEY_RELEASE = 0, 1
SHIFT = 1


class ScreenReaderKeys(AccessibilityBus):
    def type_keys(self, session, *keys):
        """xdotool's keys, while this process answers the registry: the
        listener runs inside our main loop, which the wait keeps turning."""
        typing = subprocess.Popen(["xdotool", "key", "--delay", "20"] + list(keys),
                                  env=session.env)
        self.addCleanup(harness.stop, typing)
        self.pump_until(lambda: typing.poll() is not None, "xdotool to type " + " ".join(keys))

    def test_listener_hears_and_consumes_keys(self):
        import pyatspi
        heard = []

        def listener(event):
            heard.append((event.type, event.event_string, event.id, event.hw_code,
                          event.modifiers & 0xFF, event.is_text))
            # "7" and "c" go no further, Shift or not.
            return event.event_string in ("7", "c")

        pyatspi.Registry.registerKeystrokeListener(
            listener, mask=list(pyatspi.allModifiers()),
            kind=(pyatspi.KEY_PRESSED_EVENT, pyatspi.KEY_RELEASED_EVENT),
            synchronous=True, preemptive=True)
        self.addCleanup(pyatspi.Registry.deregisterKeystrokeListener, listener,
                        mask=list(pyatspi.allModifiers()),
                        kind=(pyatspi.KEY_PRESSED_EVENT, pyatspi.KEY_RELEASED_EVENT))
        s = self.session()
        s.start_program(self.mixpaint)
        frame = self.find_app(s)[0]
        spin = next(c for c in frame if c.name == "Pen width")
        swatch = next(c for c in frame if c.name == "Colour swatch")
        text = lambda node: node.queryText().getText(0, -1)  # noqa: E731

        # The spin field has the focus, its "0" selected: 5 replaces it, the
        # consumed 7 does nothing, 8 follows.
        self.type_keys(s, "5", "7", "8")
        releases = lambda: [h[1] for h in heard if h[0] == KEY_RELEASE]  # noqa: E731
        self.pump_until(lambda: text(spin) == "58" and len(releases()) == 3,
                        "the spin field to read 58, the last key released")
        presses = [h for h in heard if h[0] == KEY_PRESS]
        self.assertEqual([h[1] for h in presses], ["5", "7", "8"])
        self.assertEqual([h[2] for h in presses], [ord("5"), ord("7"), ord("8")])
        self.assertTrue(all(h[3] > 8 and h[4] == 0 and h[5] for h in presses), presses)
        self.assertEqual(releases(), ["5", "7", "8"])

        # An edit box, with Shift: the listener hears the capital letter with
        # Shift held, the Shift key itself by its name, and a key without
        # text by its name.
        del heard[:]
        self.assertTrue(swatch.queryComponent().grabFocus())
        self.pump_until(lambda: swatch.getState().contains(pyatspi.STATE_FOCUSED),
                        "the swatch to take the focus")
        self.type_keys(s, "ctrl+a", "a", "shift+b", "c", "d", "Home")
        self.pump_until(lambda: text(swatch) == "aBd" and swatch.queryText().caretOffset == 0,
                        "the swatch to read aBd, the caret at its start")
        presses = [h for h in heard if h[0] == KEY_PRESS]
        names = [h[1] for h in presses]
        self.assertEqual(names, ["Control_L", "a", "a", "Shift_L", "B", "c", "d", "Home"])
        by_name = {h[1]: h for h in presses}
        self.assertEqual(by_name["B"][2:6], (ord("B"), by_name["B"][3], SHIFT, True))
        self.assertEqual(by_name["Home"][2], 0xff50)
        self.assertFalse(by_name["Home"][5])
        # Ctrl+A: the letter with Control held, typing nothing.
        ctrl_a = presses[1]
        self.assertEqual((ctrl_a[4], ctrl_a[5]), (4, False))


if __name__ == "__main__":
    test_accessibility.main()
