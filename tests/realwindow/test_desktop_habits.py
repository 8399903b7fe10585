"""The habits of an X desktop in a real window: the pointer's I-beam over
text (read back through XFixes), the primary selection in both directions
with another X client (xclip), and an edit box's context menu."""

import harness


class DesktopHabits(harness.RealWindowTest):
    def pointer_at(self, s, x, y):
        sx, sy = s.to_screen(x, y)
        s.xdotool("mousemove", str(sx), str(sy))

    def test_the_ibeam_over_text_the_arrow_elsewhere(self):
        s = self.session()
        s.start_program(self.mixpaint)
        self.pointer_at(s, 20, 20)
        arrow = harness.wait_until(s.cursor, "a cursor over the window's background")
        # Over Edit1's and the spin field's text: a shape of its own.
        self.pointer_at(s, 620, 490)
        ibeam = harness.wait_until(lambda: (lambda c: c if c != arrow else None)(s.cursor()),
                                   "the pointer's shape to change over Edit1")
        if ibeam[0]:
            self.assertIn(ibeam[0], ("xterm", "text", "ibeam"))
        self.pointer_at(s, 650, 250)
        harness.wait_until(lambda: s.cursor() == ibeam, "the I-beam over the spin field's text")
        # The spin field's buttons, a scroll bar and the drawing surface show the arrow.
        for x, y, what in ((712, 246, "the spin field's buttons"), (700, 332, "ScrollBar1"),
                           (100, 100, "the drawing surface")):
            self.pointer_at(s, x, y)
            harness.wait_until(lambda: s.cursor() == arrow, "the arrow over " + what)

    def test_the_primary_selection_both_ways(self):
        s = self.session()
        s.start_program(self.mixpaint)
        # Another client's selection, pasted by a middle click into the spin field.
        s.own_clipboard("57", "primary")
        x, y = s.to_screen(610, 250)
        s.xdotool("mousemove", str(x), str(y), "click", "2")
        script = "primary 57\nclick middle 610 250"
        s.wait_client_matches(self.replay.picture(script), "the primary selection pasted")
        dump = self.replay.run(script + "\ndump\n")
        text = dump.split('SpinEdit1.Text="')[1].split('"')[0]
        # Selecting all of it offers it to the other client; tabbing on
        # (which selects the next box's text by itself) does not replace it.
        s.xdotool("key", "ctrl+a")
        harness.wait_until(lambda: s.clipboard("primary") == text,
                           "xclip to read %r from the primary selection" % text)
        self.pointer_at(s, 20, 20)
        s.xdotool("key", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab")
        s.wait_client_matches(self.replay.picture(script + "\nkey ctrl+A\nmove 20 20\nkey Tab 7"),
                              "the focus moved on by Tab")
        self.assertEqual(s.clipboard("primary"), text)

    def test_the_context_menu_acts_and_looks_as_on_the_headless_host(self):
        s = self.session()
        s.start_program(self.mixpaint)
        s.own_clipboard("57")
        # Edit2's menu opens below and right of the pointer: Undo at y 344,
        # Paste at 414, Select All at 463 (tests/behaviour/context_menu.replay).
        steps = [
            ("click right 550 330", "3", (550, 330), "the menu open with Paste enabled"),
            ("click left 600 414", "1", (600, 414), "the clipboard's text pasted"),
            ("click right 550 330", "3", (550, 330), "the menu open again"),
            ("click left 600 463", "1", (600, 463), "all the text selected"),
            ("click right 550 330", "3", (550, 330), "the menu with Undo"),
            ("click left 600 344", "1", (600, 344), "the paste undone"),
        ]
        script = "clipboard 57"
        for line, button, (x, y), what in steps:
            sx, sy = s.to_screen(x, y)
            s.xdotool("mousemove", str(sx), str(sy), "click", button)
            script += "\n" + line
            s.wait_client_matches(self.replay.picture(script), what)
            if what == "the clipboard's text pasted":
                self.assertIn('Edit2.Text="57"', self.replay.run(script + "\ndump\n"))
            if what == "all the text selected":
                # Select All is the user's selection: it becomes the primary one.
                harness.wait_until(lambda: s.clipboard("primary") == "57",
                                   "the selected text offered as the primary selection")
        self.assertIn('Edit2.Text=""', self.replay.run(script + "\ndump\n"))
        # The Menu key opens it below the caret with its first enabled entry
        # highlighted; Escape closes it.
        for key, line, what in (("Menu", "key Menu", "the menu opened by the Menu key"),
                                ("Escape", "key Escape", "the menu closed by Escape")):
            s.xdotool("key", key)
            script += "\n" + line
            s.wait_client_matches(self.replay.picture(script), what)


if __name__ == "__main__":
    harness.require_tools("xdotool", "xclip")
    harness.main()
