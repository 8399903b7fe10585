"""The clipboard shared with another X client, for texts of megabytes: a
text its owner sends in pieces pastes whole and copies back out whole, and
so does one larger than one X request can carry, which goes out in pieces
too, while the program goes on."""

import subprocess

import harness

# xclip sends a text of 1 MiB or more in pieces.
IN_PIECES = 4 * 1024 * 1024
# Pasted twice, more than one X request carries (16 MiB, less a few bytes).
HALF_TOO_LARGE = 9 * 1024 * 1024
# Texts of megabytes take a debug or sanitizer build on a busy machine a while.
SLOW = 4 * harness.TIMEOUT


class Clipboard(harness.RealWindowTest):
    def test_texts_of_megabytes(self):
        s = self.session()
        s.start_program(self.mixpaint)
        # The spin field has the focus from the start, and takes any paste.
        text = "m" * (IN_PIECES - 3) + "end"
        owner = s.own_clipboard(text)
        s.xdotool("key", "ctrl+v", "ctrl+a", "ctrl+c")
        # xclip ends once the program's copy takes the clipboard from it; only
        # then is what the clipboard holds the program's.
        harness.wait_until(lambda: owner.poll() is not None, "the program's copy to take over")
        harness.wait_until(lambda: s.clipboard() == text,
                           "the 4 MiB pasted to come back whole from the clipboard",
                           timeout=SLOW)

        owner = s.own_clipboard("h" * HALF_TOO_LARGE)
        s.xdotool("key", "ctrl+a", "ctrl+v", "ctrl+v", "ctrl+a", "ctrl+c")
        # Once the program's copy has taken the clipboard (xclip then ends),
        # the text is read once, given the time a sanitizer build needs.
        harness.wait_until(lambda: owner.poll() is not None, "the 18 MiB copy to take over",
                           timeout=SLOW)
        copied = subprocess.run(["xclip", "-selection", "clipboard", "-o"], env=s.env,
                                capture_output=True, timeout=SLOW).stdout
        self.assertEqual(copied, b"h" * (2 * HALF_TOO_LARGE))
        # The next copy, of a short text, replaces it.
        s.xdotool("key", "ctrl+a", "7", "ctrl+a", "ctrl+c")
        harness.wait_until(lambda: s.clipboard() == "7",
                           "the program, after the copy of 18 MiB, to copy 7", timeout=SLOW)
        self.assertIsNone(s.program.poll())

    def test_the_primary_selection_in_pieces(self):
        # The primary selection is read the same way: a middle click into
        # the spin field pastes all 4 MiB there, beside the spin field's 0
        # (digits: a middle click pastes only what the field takes typed).
        s = self.session()
        s.start_program(self.mixpaint)
        text = "1" * (IN_PIECES - 3) + "234"
        s.own_clipboard(text, "primary")
        x, y = s.to_screen(610, 250)
        s.xdotool("mousemove", str(x), str(y), "click", "2")
        s.xdotool("key", "ctrl+a", "ctrl+c")

        def pasted():
            got = s.clipboard()
            return got is not None and len(got) == len(text) + 1 and text in got

        harness.wait_until(pasted, "the 4 MiB primary selection pasted whole", timeout=SLOW)
        self.assertIsNone(s.program.poll())


if __name__ == "__main__":
    harness.require_tools("xclip")
    harness.main()
