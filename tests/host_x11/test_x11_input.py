"""The X11 host's keyboard and input method under a real X server: a bare
window of the two (x11_input_probe) typed into by xdotool, one line of its
output per key and per committed text. Layout switches, Ctrl chords under a
layout without Latin letters, dead keys, Compose, held keys, and an XIM
server (fcitx5's XIM frontend) committing text."""

import os
import re
import shutil
import unittest

import harness

PROBE = os.environ.get("MIXPAINT_X11_INPUT_PROBE", "")
HERE = os.path.dirname(os.path.abspath(__file__))


class Probe:
    """The probe window in `session`, started with `env` added and focused."""

    def __init__(self, session, env=None):
        self.session = session
        self.window = None
        base = dict(session.env, LANG="C.UTF-8", LC_ALL="C.UTF-8",
                    XCOMPOSEFILE=os.path.join(HERE, "compose.txt"))
        base.pop("XMODIFIERS", None)
        self.process = session.spawn([PROBE], "probe", env=dict(base, **(env or {})))
        self.ready = self.wait_line(lambda l: l.startswith("ready "), "the probe to start")
        self.window = harness.wait_until(lambda: session.run(
            ["xdotool", "search", "--name", "^x11 input probe$"], check=False).split(),
            "the probe's window")[0]
        self.focus()

    def focus(self):
        start = len(self.lines())
        self.session.xdotool("windowfocus", "--sync", self.window)
        harness.wait_until(lambda: "focus in" in self.lines()[start:],
                           "the probe to have the keyboard")

    def unfocus(self):
        """The keyboard to the root window, away from the probe."""
        start = len(self.lines())
        root = re.search(r"Window id: (0x[0-9a-f]+)",
                         self.session.run(["xwininfo", "-root"])).group(1)
        self.session.xdotool("windowfocus", root)
        harness.wait_until(lambda: "focus out" in self.lines()[start:],
                           "the probe to lose the keyboard")

    def lines(self):
        if self.process.poll() is not None:
            raise AssertionError("the probe ended (%d): %s" % (
                self.process.returncode, self.output()))
        return self.output().splitlines()

    def output(self):
        with open(self.session._log("probe"), encoding="utf-8", errors="replace") as f:
            return f.read()

    def wait_line(self, matches, what):
        return harness.wait_until(
            lambda: next((l for l in self.lines() if matches(l)), None), what)

    def type(self, *keys):
        """The lines the keys give, up to the press of a last key x that
        marks their end (so keys that give nothing are seen to)."""
        start = len(self.lines())
        self.session.xdotool("key", *(list(keys) + ["x"]))
        harness.wait_until(
            lambda: any(l.startswith("press 88 ") for l in self.lines()[start:]),
            "the probe to see " + " ".join(keys))
        got = self.lines()[start:]
        end = max(i for i, l in enumerate(got) if l.startswith("press 88 "))
        return got[:end]

    def presses(self, *keys):
        return [l for l in self.type(*keys) if l.startswith(("press ", "commit "))]


class Keyboard(unittest.TestCase):
    def session(self):
        s = harness.Session(screen=(640, 480))
        self.addCleanup(s.close)
        return s

    def test_layouts_and_chords(self):
        s = self.session()
        p = Probe(s)
        self.assertEqual(p.presses("a", "shift+a", "ctrl+a"), [
            "press 65 mods=0 repeat=0 text=a",
            "press 16 mods=1 repeat=0 text=",
            "press 65 mods=1 repeat=0 text=A",
            "press 17 mods=4 repeat=0 text=",
            "press 65 mods=4 repeat=0 text=",
        ])
        # Under ru the keys marked A and C type Cyrillic letters; with Ctrl
        # they are A and C and type nothing.
        s.run(["setxkbmap", "ru"])
        self.assertEqual(p.presses("Cyrillic_ef", "ctrl+Cyrillic_es"), [
            "press 65 mods=0 repeat=0 text=ф",
            "press 17 mods=4 repeat=0 text=",
            "press 67 mods=4 repeat=0 text=",
        ])
        s.run(["setxkbmap", "us"])
        self.assertEqual(p.presses("z"), ["press 90 mods=0 repeat=0 text=z"])
        # Two layouts: xdotool switches the server's group for the Cyrillic
        # letter, and the key is read in the group its event names.
        s.run(["setxkbmap", "-layout", "us,ru"])
        self.assertEqual(p.presses("a", "Cyrillic_ef", "a"), [
            "press 65 mods=0 repeat=0 text=a",
            "press 65 mods=0 repeat=0 text=ф",
            "press 65 mods=0 repeat=0 text=a",
        ])

    def test_dead_keys_and_compose(self):
        s = self.session()
        p = Probe(s)
        s.run(["setxkbmap", "de"])
        self.assertEqual(p.presses("dead_acute", "e"), [
            "press 0 mods=0 repeat=0 text=",
            "press 69 mods=0 repeat=0 text=é",
        ])
        s.run(["setxkbmap", "-layout", "us", "-option", "compose:ralt"])
        self.assertEqual(p.presses("Multi_key", "o", "c"), [
            "press 0 mods=0 repeat=0 text=",
            "press 79 mods=0 repeat=0 text=",
            "press 67 mods=0 repeat=0 text=©",
        ])

    def test_held_key_repeats_without_releases(self):
        s = self.session()
        p = Probe(s)
        start = len(p.lines())
        s.xdotool("keydown", "b")
        p.wait_line(lambda l: l.startswith("press 66 ") and "repeat=1" in l,
                    "the server to repeat the held key")
        s.xdotool("keyup", "b")
        p.wait_line(lambda l: l.startswith("release 66 "), "the key's release")
        got = [l for l in p.lines()[start:] if " 66 " in l]
        self.assertEqual(got[0], "press 66 mods=0 repeat=0 text=b")
        self.assertTrue(all(l == "press 66 mods=0 repeat=1 text=b" for l in got[1:-1]), got)
        self.assertEqual(got[-1], "release 66 mods=0")


def start_fcitx5(session):
    """fcitx5 with its XIM frontend and the keyboard and Unicode entry,
    configured in the session's own folder; returns once it serves XIM."""
    home = os.path.join(session.tmp, "fcitx5-home")
    env = dict(session.env, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
               XDG_DATA_HOME=os.path.join(home, "data"), LANG="C.UTF-8", LC_ALL="C.UTF-8")
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    session.spawn(["fcitx5", "--disable=all", "--enable=xcb,xim,keyboard,unicode"], "fcitx5",
                  env=env)
    harness.wait_until(lambda: "@server=fcitx" in session.run(
        ["xprop", "-root", "XIM_SERVERS"], check=False), "fcitx5 to serve XIM")


class InputMethod(unittest.TestCase):
    def session(self):
        s = harness.Session(screen=(640, 480))
        self.addCleanup(s.close)
        return s

    def test_none_without_a_server(self):
        s = self.session()
        self.assertEqual(Probe(s).ready, "ready keyboard=1 input-method=0")
        s2 = self.session()
        self.assertEqual(Probe(s2, {"XMODIFIERS": "@im=fcitx"}).ready,
                         "ready keyboard=1 input-method=0")

    @unittest.skipIf(shutil.which("fcitx5") is None, "fcitx5 is not installed")
    def test_commits_and_keys_handed_back(self):
        s = self.session()
        start_fcitx5(s)
        p = Probe(s, {"XMODIFIERS": "@im=fcitx"})
        self.assertEqual(p.ready, "ready keyboard=1 input-method=1")
        # Keys go to the method once it has made the window's input context.
        p.wait_line(lambda l: l == "input-context", "the input method's input context")
        # The key reaches the input method and comes back untouched.
        self.assertEqual(p.presses("a"), ["press 65 mods=0 repeat=0 text=a"])
        # Unicode entry: the method takes the keys and commits the character.
        got = p.presses("ctrl+shift+u", "e", "9", "Return")
        self.assertEqual([l for l in got if l.startswith("commit ")], ["commit é"])
        self.assertNotIn("press 69 mods=0 repeat=0 text=e", got)
        got = p.presses("ctrl+shift+u", "3", "7", "space")
        self.assertEqual([l for l in got if l.startswith("commit ")], ["commit 7"])
        # The context follows the window's focus away and back.
        p.unfocus()
        p.focus()
        got = p.presses("ctrl+shift+u", "4", "2", "Return")
        self.assertEqual([l for l in got if l.startswith("commit ")], ["commit B"])


if __name__ == "__main__":
    if not PROBE:
        print("skipped: MIXPAINT_X11_INPUT_PROBE is not set")
        raise SystemExit(harness.SKIP_CODE)
    harness.require_tools("Xvfb", "xdotool", "xprop", "setxkbmap")
    unittest.main(verbosity=2)
