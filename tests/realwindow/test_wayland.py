"""Native Wayland: under a headless compositor of its own (sway) the window
appears with the desktop id as its app id, shows what the headless host
shows after start, and a stroke drawn with a virtual pointer paints what the
same stroke paints in a replay; the compositor's close ends the program."""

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

# A floating window keeps the size it asks for.
SWAY_CONFIG = """output HEADLESS-1 resolution %dx%d
for_window [app_id=".*"] floating enable
""" % OUTPUT


class WaylandSession:
    """sway on its headless backend, and programs in it.

    wlroots compositors refuse to run as root, so a root test runs the
    compositor and the program as nobody, with a runtime folder and home
    of their own in a temporary folder. nobody may not reach the build (a
    checkout in root's home, mode 0700 on Debian): what it runs from there
    is copied into that folder first (reachable())."""

    def __init__(self):
        self.tmp = tempfile.mkdtemp(prefix="mixpaint-wayland-")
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
            f.write(SWAY_CONFIG)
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
        """A window's content on the output: left, top, width, height (sway's
        window_rect lies inside its container's rect, less the border)."""
        outer, inner = window["rect"], window["window_rect"]
        return (outer["x"] + inner["x"], outer["y"] + inner["y"], inner["width"], inner["height"])

    def shot(self, window):
        """The screen's pixels of a window's content."""
        geometry = "%d,%d %dx%d" % self.content(window)
        ppm = self.run(["grim", "-t", "ppm", "-g", geometry, "-"])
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
    def start(self, *env):
        """A compositor with mixpaint's window in it (`env`: NAME=VALUE more);
        the session and the window's node."""
        s = WaylandSession()
        self.addCleanup(s.close)
        # In a sanitizer build, no leak check here: SDL's Wayland driver and
        # the EGL drivers it loads, and unloads before the check, keep memory
        # that nothing frees and that no suppression can name. The X11 tests
        # check the program's own.
        asan = ":".join(o for o in (os.environ.get("ASAN_OPTIONS"), "detect_leaks=0") if o)
        program = s.spawn(["SDL_VIDEODRIVER=wayland", "ASAN_OPTIONS=" + asan] + list(env) +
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

    def test_stroke_with_a_virtual_pointer(self):
        s, _ = self.start()
        # Once the window shows its first picture it has its place (sway
        # centres a floating window again when its size comes).
        self.wait_matches(s, self.replay.picture("start"), "the window's picture to be the replay's")
        left, top, _, _ = s.content(self.shown())
        # The window hears of the new pointer device first, and the pointer
        # then enters it from outside, as a hand's would.
        commands = ["move", "0", "0", "wait", "500"]
        for i, (x, y) in enumerate(STROKE):
            commands += ["move", str(left + x), str(top + y)]
            if i == 0:
                commands.append("down")
        commands.append("up")
        s.run(["python3", s.reachable(POINTER), str(OUTPUT[0]), str(OUTPUT[1])] + commands)

        script = ["move %d %d" % STROKE[0], "down left"]
        script += ["move %d %d" % p for p in STROKE[1:]]
        script.append("up left")
        expected = self.replay.picture("\n".join(script), "surface")
        self.wait_matches(s, expected, "the stroke on the surface", region=harness.IMAGE1)


if __name__ == "__main__":
    harness.require_tools("sway", "swaymsg", "grim", "setpriv")
    harness.main()
