"""Native Wayland: under a headless compositor of its own (sway) the window
appears with the desktop id as its app id, shows what the headless host
shows after start, and a stroke drawn with a virtual pointer paints what the
same stroke paints in a replay, at output scale 1 and 2; a virtual keyboard
types into the spin field; the compositor's close ends the program."""

import json
import os
import re
import shutil
import socket
import subprocess
import tempfile

import harness

DESKTOP_ID = "org.mixpaint.mixpaint"
OUTPUT = (1920, 1080)
POINTER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "wayland_pointer.py")
# Client pixels inside Image1.
STROKE = [(100, 150), (200, 250), (300, 200), (250, 90), (120, 120)]
# More than the compositor and the window take to hand a new keyboard over.
KEYBOARD_ARRIVAL_MS = 500
# Client pixels inside Image1's part in view at 192 pixels per inch.
STROKE_AT_SCALE_2 = [(200, 300), (400, 500), (600, 400), (500, 200), (240, 240)]

# A floating window keeps the size it asks for.
SWAY_CONFIG = """output HEADLESS-1 resolution %dx%d scale %s
for_window [app_id=".*"] floating enable
"""


class WaylandSession:
    """sway on its headless backend, and programs in it.

    wlroots compositors refuse to run as root, so a root test runs the
    compositor and the program as nobody, with a runtime folder and home
    of their own in a temporary folder. nobody may not reach the build (a
    checkout in root's home, mode 0700 on Debian): what it runs from there
    is copied into that folder first (reachable())."""

    def __init__(self, scale=1):
        self.tmp = tempfile.mkdtemp(prefix="mixpaint-wayland-")
        self.scale = scale
        self.processes = []
        self.as_user = []
        if os.getuid() == 0:
            shutil.chown(self.tmp, "nobody", "nogroup")
            self.as_user = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"]
        os.chmod(self.tmp, 0o700)
        if self.as_user:
            self._check_nobody_reaches_the_folder()
        config = os.path.join(self.tmp, "sway.conf")
        with open(config, "w") as f:
            f.write(SWAY_CONFIG % (OUTPUT + (scale,)))
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.tmp,
            "XDG_RUNTIME_DIR": self.tmp,
            "WLR_BACKENDS": "headless",
            "WLR_RENDERER": "pixman",
            "WLR_LIBINPUT_NO_DEVICES": "1",
        }
        for name in ("FONTCONFIG_FILE", "LC_ALL", "LANG", "LANGUAGE", "LSAN_OPTIONS",
                     "ASAN_OPTIONS", "UBSAN_OPTIONS"):
            if name in os.environ:
                self.env[name] = os.environ[name]
        if self.as_user:
            # Leaks are not checked here (Wayland.start), so no suppressions
            # file needs to be reached; the suite's fonts are copied.
            self.env.pop("LSAN_OPTIONS", None)
            if "FONTCONFIG_FILE" in self.env:
                self.env["FONTCONFIG_FILE"] = self._copy_fonts(self.env["FONTCONFIG_FILE"])
        try:
            self.spawn(["sway", "-c", config], "sway")
            harness.wait_until(self._sockets, "sway to listen")
        except BaseException:
            self.close()
            raise

    def _check_nobody_reaches_the_folder(self):
        if subprocess.run(self.as_user + ["test", "-w", self.tmp],
                          stdin=subprocess.DEVNULL).returncode == 0:
            return
        closed = [folder for folder in self._folders_above(self.tmp)
                  if not os.stat(folder).st_mode & 0o001]
        shutil.rmtree(self.tmp, ignore_errors=True)
        raise AssertionError(
            "as root, sway and mixpaint run as nobody, who cannot reach the test's folder %s%s; "
            "set TMPDIR to a folder every user may enter" % (
                self.tmp, " (closed to other users: %s)" % ", ".join(
                    "%s, mode %o" % (f, os.stat(f).st_mode & 0o777) for f in closed)
                if closed else ""))

    @staticmethod
    def _folders_above(path):
        folders = []
        folder = os.path.dirname(os.path.abspath(path))
        while True:
            folders.insert(0, folder)
            if folder == os.path.dirname(folder):
                return folders
            folder = os.path.dirname(folder)

    def reachable(self, path):
        """A path of `path` that the compositor's user may run: the file
        itself, or as root a copy in the session's folder."""
        if not self.as_user:
            return path
        copy = os.path.join(self.tmp, "run", os.path.basename(path))
        if not os.path.exists(copy):
            os.makedirs(os.path.dirname(copy), exist_ok=True)
            shutil.copy2(path, copy)
            shutil.chown(os.path.dirname(copy), "nobody", "nogroup")
            shutil.chown(copy, "nobody", "nogroup")
        return copy

    def _copy_fonts(self, config):
        """The suite's fontconfig set-up with its fonts copied to the
        session's folder, for nobody; returns the copy's configuration."""
        with open(config) as f:
            text = f.read()
        fonts = os.path.join(self.tmp, "fonts")
        os.makedirs(fonts)
        for folder in re.findall(r"<dir>([^<]*)</dir>", text):
            for name in os.listdir(folder):
                shutil.copy(os.path.join(folder, name), fonts)  # the font, not a link to it
        text = re.sub(r"<dir>[^<]*</dir>", "<dir>%s</dir>" % fonts, text)
        text = re.sub(r"<cachedir>[^<]*</cachedir>",
                      "<cachedir>%s</cachedir>" % os.path.join(self.tmp, "fontconfig-cache"), text)
        copy = os.path.join(self.tmp, "fonts.conf")
        with open(copy, "w") as f:
            f.write(text)
        for path in [fonts, copy] + [os.path.join(fonts, n) for n in os.listdir(fonts)]:
            shutil.chown(path, "nobody", "nogroup")
        return copy

    def _sockets(self):
        names = os.listdir(self.tmp)
        display = [n for n in names if n.startswith("wayland-") and not n.endswith(".lock")]
        ipc = [n for n in names if n.startswith("sway-ipc.")]
        if not display or not ipc:
            return None
        self.env["WAYLAND_DISPLAY"] = display[0]
        self.env["SWAYSOCK"] = os.path.join(self.tmp, ipc[0])
        return True

    def spawn(self, args, name):
        with open(os.path.join(self.tmp, name + ".log"), "w") as log:
            p = subprocess.Popen(self.as_user + ["env", "-i"] +
                                 ["%s=%s" % kv for kv in self.env.items()] + args,
                                 stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)
        self.processes.append(p)
        return p

    def run(self, args):
        result = subprocess.run(self.as_user + ["env", "-i"] +
                                ["%s=%s" % kv for kv in self.env.items()] + args,
                                capture_output=True, timeout=harness.TIMEOUT, check=True)
        return result.stdout

    def windows(self):
        """Every application window in sway's tree."""
        found = []

        def walk(node):
            if node.get("app_id") is not None or node.get("shell") is not None:
                found.append(node)
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)

        walk(json.loads(self.run(["swaymsg", "-t", "get_tree"])))
        return found

    @staticmethod
    def content(window):
        """A window's content on the output: left, top, width, height in the
        output's logical units (sway's window_rect lies inside its
        container's rect, less the border)."""
        outer, inner = window["rect"], window["window_rect"]
        return (outer["x"] + inner["x"], outer["y"] + inner["y"], inner["width"], inner["height"])

    def shot(self, window):
        """The screen's pixels of a window's content, at the output's scale."""
        geometry = "%d,%d %dx%d" % self.content(window)
        ppm = self.run(["grim", "-t", "ppm", "-s", str(self.scale), "-g", geometry, "-"])
        # P6, width, height, 255, then the RGB bytes.
        fields = ppm.split(maxsplit=4)
        width, height = int(fields[1]), int(fields[2])
        return harness.Image(width, height, fields[4][:width * height * 3])

    def close(self):
        for p in reversed(self.processes):
            harness.stop(p)
        self.processes = []
        shutil.rmtree(self.tmp, ignore_errors=True)


class Wayland(harness.RealWindowTest):
    def start(self, *env, scale=1):
        """A compositor at output scale `scale` with mixpaint's window in it
        (`env`: NAME=VALUE more); the session and the window's node."""
        s = WaylandSession(scale)
        self.addCleanup(s.close)
        # In a sanitizer build, no leak check here: SDL's Wayland driver and
        # the EGL drivers it loads, and unloads before the check, keep memory
        # that nothing frees and that no suppression can name. The X11 tests
        # check the program's own.
        asan = ":".join(o for o in (os.environ.get("ASAN_OPTIONS"), "detect_leaks=0") if o)
        program = s.spawn(["MIXPAINT_HOST=wayland", "ASAN_OPTIONS=" + asan] + list(env) +
                          [s.reachable(self.mixpaint)], "mixpaint")

        def shown():
            if program.poll() is not None:
                with open(os.path.join(s.tmp, "mixpaint.log"), errors="replace") as log:
                    said = log.read()[-2000:]
                raise AssertionError("mixpaint ended (%d): %s" % (program.returncode, said))
            return next((w for w in s.windows() if w.get("name") == "Form1"), None)

        self.shown = shown
        self.program = program
        return s, harness.wait_until(shown, "the window 'Form1' in sway's tree")

    def wait_matches(self, s, expected, what, region=None):
        last = [None]

        def matches():
            shot = s.shot(self.shown())
            last[0] = shot.crop(*region) if region is not None else shot
            return (last[0].width, last[0].height) == (expected.width, expected.height) and \
                not last[0].differences(expected)

        try:
            harness.wait_until(matches, what, pause=0.2)
        except AssertionError:
            if last[0] is not None:
                folder = os.environ.get("MIXPAINT_EVIDENCE_DIR", tempfile.gettempdir())
                name = "wayland-" + what.replace(" ", "-").replace("'", "")
                last[0].write_png(os.path.join(folder, name + "-actual.png"))
                expected.write_png(os.path.join(folder, name + "-expected.png"))
            raise

    def test_window_appears_with_the_desktop_id_and_the_replays_picture(self):
        s, window = self.start()
        self.assertEqual(window["app_id"], DESKTOP_ID)
        self.assertEqual(window["shell"], "xdg_shell")
        self.wait_matches(s, self.replay.picture("start"), "the window's picture to be the replay's")
        # The compositor's close, as from its frame's button, ends the program.
        s.run(["swaymsg", '[app_id="%s"] kill' % DESKTOP_ID])
        self.assertEqual(self.program.wait(timeout=harness.TIMEOUT), 0)

    def test_an_accessibility_bus_that_never_answers(self):
        """Where SDL waits, a thread wakes it for the accessibility bus: a bus
        that takes the connection and never answers holds nothing up."""
        folder = tempfile.mkdtemp(prefix="mixpaint-silent-bus-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        os.chmod(folder, 0o755)  # the program may run as another user
        path = os.path.join(folder, "bus")
        silent = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.addCleanup(silent.close)
        silent.bind(path)
        os.chmod(path, 0o777)
        silent.listen(4)
        silent.settimeout(harness.TIMEOUT)
        s, _ = self.start("AT_SPI_BUS_ADDRESS=unix:path=" + path)
        connection, _ = silent.accept()
        self.addCleanup(connection.close)
        self.wait_matches(s, self.replay.picture("start"), "the window's picture to be the replay's")
        s.run(["swaymsg", '[app_id="%s"] kill' % DESKTOP_ID])
        self.assertEqual(self.program.wait(timeout=harness.TIMEOUT), 0)

    def stroke(self, s, points):
        """Draws `points` (client pixels) with the virtual pointer."""
        # Once the window shows its first picture it has its size; sway
        # centres it, which may put it half a unit off the pixels, so it
        # goes to a place of whole units first.
        s.run(["swaymsg", '[app_id="%s"] move absolute position 100 50' % DESKTOP_ID])
        harness.wait_until(lambda: self.shown()["rect"]["x"] == 100, "the window at its new place")
        left, top, _, _ = (s.scale * v for v in s.content(self.shown()))
        # The window hears of the new pointer device first, and the pointer
        # then enters it from outside, as a hand's would. The pointer goes
        # to the middle of each pixel of the output.
        commands = ["move", "0", "0", "wait", "500"]
        for i, (x, y) in enumerate(points):
            commands += ["move", str(left + x), str(top + y)]
            if i == 0:
                commands.append("down")
        commands.append("up")
        s.run(["python3", s.reachable(POINTER), str(OUTPUT[0]), str(OUTPUT[1])] + commands)
        script = ["move %d %d" % points[0], "down left"]
        script += ["move %d %d" % p for p in points[1:]]
        script.append("up left")
        return "\n".join(script)

    def test_stroke_with_a_virtual_pointer(self):
        s, _ = self.start()
        self.wait_matches(s, self.replay.picture("start"), "the window's picture to be the replay's")
        script = self.stroke(s, STROKE)
        expected = self.replay.picture(script, "surface")
        self.wait_matches(s, expected, "the stroke on the surface", region=harness.IMAGE1)

    def test_output_scale_2_draws_the_layout_at_192_ppi(self):
        """At output scale 2 the buffer has the output's pixels and the
        layout is the one a screen of 192 pixels per inch gets. A window's
        logical size is whole units, so the client area of 854 x 601
        pixels rounds up to 854 x 602: the replay's window gets the same."""
        s, _ = self.start(scale=2)
        setup = "dpi 192\nresize 870 641"
        self.wait_matches(s, self.replay.picture(setup), "the window's picture at scale 2")
        # SDL hands the pointer's place in whole logical units: at scale 2
        # an even pixel is exact.
        script = self.stroke(s, STROKE_AT_SCALE_2)
        self.wait_matches(s, self.replay.picture(setup + "\n" + script),
                          "the stroke at scale 2")

    def test_virtual_keyboard_types_into_the_spin_field(self):
        """wtype's text arrives in the spin field. A virtual keyboard that is
        the seat's first, with keys before the compositor has sent any
        modifiers, ended the program inside SDL's keyboard in 3 of 4 runs
        (xkb_layout_guard.h)."""
        s, _ = self.start()
        self.wait_matches(s, self.replay.picture("start"), "the window's picture to be the replay's")
        # The seat's first keyboard, with a key straight away: SDL has
        # heard of no layout yet. Whether the key arrives is the
        # compositor's race with the window taking its new keyboard.
        s.run(["wtype", "-k", "Shift_L"])
        # The seat has a keyboard only while wtype runs: the window is
        # activated when it comes and deactivated when it goes. The
        # compositor gives keys only to a keyboard the window already
        # holds, so from now on wtype waits for the window to take it.
        steps = [
            (["12"], "key 1\nkey 2"),  # replaces the selected "0"
            (["-k", "BackSpace"], "key Backspace"),
            (["7"], "key 7"),
        ]
        script = []
        for args, keys in steps:
            s.run(["wtype", "-s", str(KEYBOARD_ARRIVAL_MS)] + args)
            script += ["activate", keys, "deactivate"]
            self.wait_matches(s, self.replay.picture("\n".join(script)),
                              "the spin field after wtype " + " ".join(args))
        self.assertIsNone(self.program.poll())


if __name__ == "__main__":
    harness.require_tools("sway", "swaymsg", "grim", "setpriv", "wtype")
    harness.main()
