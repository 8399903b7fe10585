"""The keyboard in a real window: Tab order, typing into the spin field and
its Up and Down keys, the clipboard shared with another X client, and the
editing shortcuts under a layout without Latin letters, dead keys and
Compose."""

import os

import harness


class Keyboard(harness.RealWindowTest):
    def test_tab_order_typing_and_the_clipboard(self):
        s = self.session()
        s.start_program(self.mixpaint)
        script = []

        def step(xdotool, replay, what):
            xdotool()
            script.append(replay)
            expected = self.replay.picture("\n".join(script))
            s.wait_client_matches(expected, what)

        # Round the tab cycle (SpinEdit1 ... Edit4, then SpinEdit1 again),
        # one step back with Shift+Tab and forward again.
        for n in range(1, 10):
            step(lambda: s.xdotool("key", "Tab"), "key Tab", "focus after %d Tab presses" % n)
        step(lambda: s.xdotool("key", "shift+Tab"), "key shift+Tab", "focus after Shift+Tab")
        step(lambda: s.xdotool("key", "Tab"), "key Tab", "focus back in the spin field")

        # Focus came by the keyboard, so the text is selected and typing replaces it.
        step(lambda: s.xdotool("type", "12"), "type 12", "12 typed into the spin field")
        step(lambda: s.xdotool("key", "Up"), "key Up", "the spin field after Up")
        step(lambda: s.xdotool("key", "Down", "Down"), "key Down 2", "the spin field after Down")

        # Another client owns the clipboard; Ctrl+V fetches its text.
        s.own_clipboard("42")
        step(lambda: s.xdotool("key", "ctrl+v"), "clipboard 42\nkey ctrl+V",
             "the spin field after pasting")

        # A readout's text, copied with Ctrl+C, is there for the other client.
        step(lambda: s.xdotool("key", "Tab", "Right", "Right", "Right"), "key Tab\nkey Right 3",
             "ScrollBar1 moved by the keyboard")
        step(lambda: s.xdotool("key", "Tab", "Tab", "Tab", "Tab", "Tab"), "key Tab 5",
             "the readout Edit2 focused")
        s.xdotool("key", "ctrl+c")
        harness.wait_until(lambda: s.clipboard() == "3",
                           "xclip to read the readout's text 3 from the clipboard")

    def test_shortcuts_under_a_cyrillic_layout(self):
        if harness.missing_tools("setxkbmap"):
            self.skipTest("setxkbmap (x11-xkb-utils) is not installed")
        s = self.session()
        s.start_program(self.mixpaint)
        s.run(["setxkbmap", "ru"])
        script = []

        def step(xdotool, replay, what):
            xdotool()
            script.append(replay)
            s.wait_client_matches(self.replay.picture("\n".join(script)), what)

        step(lambda: s.xdotool("key", "Tab", "Tab", "Tab", "Tab"), "key Tab 4", "Edit1 focused")
        step(lambda: s.xdotool("type", "фыв"), "type фыв", "Cyrillic text typed into Edit1")
        # The keys marked A and C give Cyrillic letters under this layout;
        # with Ctrl they select all and copy, and type nothing.
        step(lambda: s.xdotool("key", "ctrl+Cyrillic_ef"), "key ctrl+A",
             "Ctrl+[A] selecting all under ru")
        s.xdotool("key", "ctrl+Cyrillic_es")
        harness.wait_until(lambda: s.clipboard() == "фыв", "Ctrl+[C] to copy under ru")

        s.run(["setxkbmap", "us"])
        step(lambda: s.xdotool("key", "End", "z"), "key End\ntype z", "z typed under us")
        step(lambda: s.xdotool("key", "ctrl+a"), "key ctrl+A", "Ctrl+A selecting all under us")

    def test_dead_keys_and_compose(self):
        if harness.missing_tools("setxkbmap"):
            self.skipTest("setxkbmap (x11-xkb-utils) is not installed")
        s = self.session()
        here = os.path.dirname(os.path.abspath(__file__))
        s.start_program(self.mixpaint, env={"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8",
                                            "XCOMPOSEFILE": os.path.join(here, "compose.txt")})
        script = []

        def step(xdotool, replay, what):
            xdotool()
            script.append(replay)
            s.wait_client_matches(self.replay.picture("\n".join(script)), what)

        step(lambda: s.xdotool("key", "Tab", "Tab", "Tab", "Tab"), "key Tab 4", "Edit1 focused")
        # A dead key types nothing and gives the next letter its accent.
        s.run(["setxkbmap", "de"])
        step(lambda: s.xdotool("key", "dead_acute", "e"), "type é", "é typed with a dead key")
        # The Compose key (here the right Alt) starts a sequence.
        s.run(["setxkbmap", "-layout", "us", "-option", "compose:ralt"])
        step(lambda: s.xdotool("key", "Multi_key", "o", "c"), "type ©", "© typed with Compose")


if __name__ == "__main__":
    harness.require_tools("xclip")
    harness.main()
