"""An input method in the real window: fcitx5's XIM frontend takes the
window's keys and commits text into the spin field and an edit box, and
the keys it does not use (Tab) come back to the program. Needs the X11
host (MIXPAINT_HOST=x11), which talks XIM; skipped where the program has
no such host."""

import os
import shutil
import subprocess

import harness


def has_x11_host(mixpaint):
    try:
        result = subprocess.run([mixpaint, "--help"], capture_output=True, timeout=harness.TIMEOUT)
    except (OSError, subprocess.TimeoutExpired):
        return False
    return b"MIXPAINT_HOST" in result.stdout + result.stderr


def start_fcitx5(session):
    """fcitx5 with its XIM frontend and its Unicode entry (Ctrl+Shift+U, the
    code, Enter), configured in the session's own folder; returns once it
    serves XIM."""
    home = os.path.join(session.tmp, "fcitx5-home")
    env = dict(session.env, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
               XDG_DATA_HOME=os.path.join(home, "data"), LANG="C.UTF-8", LC_ALL="C.UTF-8")
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    # Its XIM messages in its log tell when the program's input context has the focus.
    session.spawn(["fcitx5", "--disable=all", "--enable=xcb,xim,keyboard,unicode",
                   "--verbose=xim=5"], "fcitx5", env=env)
    harness.wait_until(lambda: "@server=fcitx" in session.run(
        ["xprop", "-root", "XIM_SERVERS"], check=False), "fcitx5 to serve XIM")


def fcitx5_log(session):
    with open(session._log("fcitx5"), errors="replace") as f:
        return f.read()


class InputMethod(harness.RealWindowTest):
    def test_commits_into_the_spin_field_and_an_edit_box(self):
        s = self.session()
        start_fcitx5(s)
        s.start_program(self.mixpaint, env={"MIXPAINT_HOST": "x11", "XMODIFIERS": "@im=fcitx",
                                            "LANG": "C.UTF-8"})
        # The keys go to the method once the window's input context has the focus.
        harness.wait_until(lambda: "XIM_SET_IC_FOCUS" in fcitx5_log(s),
                           "the program's input context to have the focus")
        script = []

        def step(keys, replay, what):
            s.xdotool("key", *keys)
            script.append(replay)
            s.wait_client_matches(self.replay.picture("\n".join(script)), what)

        step(["Tab"], "key Tab", "the spin field focused through the input method")
        step(["ctrl+shift+u", "3", "7", "Return"], "type 7",
             "7 committed into the spin field")
        step(["Tab", "Tab", "Tab"], "key Tab 3", "Edit1 focused")
        step(["ctrl+shift+u", "e", "9", "Return"], "type é", "é committed into Edit1")


if __name__ == "__main__":
    if shutil.which("fcitx5") is None:
        print("skipped: fcitx5 is not installed")
        raise SystemExit(harness.SKIP_CODE)
    if not has_x11_host(os.environ.get("MIXPAINT", "mixpaint")):
        print("skipped: the program has no X11 host to choose (MIXPAINT_HOST=x11): "
              "the SDL host does not talk XIM")
        raise SystemExit(harness.SKIP_CODE)
    harness.main()
