"""The real-window tests' one helper: an X server of the test's own, the
program in it, input through xdotool, screenshots, and mixpaint-replay for
what the same input gives on the headless host.

Everything a session starts is stopped when it ends, also when a test fails.
Nothing here sleeps for a fixed time: waits poll a condition until a deadline.
"""

import contextlib
import ctypes
import ctypes.util
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import zlib

# ctest's way of hearing that a test was skipped.
SKIP_CODE = 77

# The designed window: outer place and size, and the frame assumed where the
# window manager reports none (so under a bare X server).
DESIGNED_OUTER = (192, 140, 870, 640)
DEFAULT_FRAME = (8, 31, 8, 8)  # left, top, right, bottom
IMAGE1 = (64, 88, 369, 441)  # Image1's client rectangle at 96 pixels per inch

# Generous, for the sanitizer build on a busy machine; a passing test takes
# a fraction of it.
TIMEOUT = 30.0


def missing_tools(*names):
    return [n for n in names if shutil.which(n) is None]


def require_tools(*names):
    """Exits as skipped when a tool that the test needs is not installed."""
    missing = missing_tools(*names)
    if missing:
        print("skipped: not installed: " + " ".join(missing))
        sys.exit(SKIP_CODE)


def wait_until(condition, what, timeout=TIMEOUT, pause=0.05):
    """Polls `condition` until it returns something true; fails naming `what`."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(pause)


class Image:
    """RGB pixels, 3 bytes each, rows top down."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, bytes(rgb)
        assert len(self.rgb) == width * height * 3

    def crop(self, left, top, width, height):
        rows = []
        for y in range(top, top + height):
            start = (y * self.width + left) * 3
            rows.append(self.rgb[start:start + width * 3])
        return Image(width, height, b"".join(rows))

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def differences(self, other):
        """The positions where two images of one size differ."""
        if (self.width, self.height) != (other.width, other.height):
            raise AssertionError("sizes differ: %dx%d and %dx%d" % (
                self.width, self.height, other.width, other.height))
        if self.rgb == other.rgb:
            return []
        found = []
        for i in range(0, len(self.rgb), 3):
            if self.rgb[i:i + 3] != other.rgb[i:i + 3]:
                p = i // 3
                found.append((p % self.width, p // self.width))
        return found

    def write_png(self, path):
        raw = b"".join(b"\0" + self.rgb[y * self.width * 3:(y + 1) * self.width * 3]
                       for y in range(self.height))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                    chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def read_png(path):
    """Decodes an 8-bit RGB or RGBA PNG (what mixpaint's tools write)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG file")
    pos, idat, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace != 0:
        raise ValueError(path + ": only 8-bit RGB or RGBA PNG files are read here")
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    previous = bytearray(stride)
    out = bytearray()
    for y in range(height):
        start = y * (stride + 1)
        kind, row = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = row[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                row[i] = (row[i] + a) & 0xFF
            elif kind == 2:
                row[i] = (row[i] + b) & 0xFF
            elif kind == 3:
                row[i] = (row[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                predictor = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                row[i] = (row[i] + predictor) & 0xFF
        out += row
        previous = row
    if channels == 4:
        return width, height, bytes(out)  # RGBA, for icons
    return Image(width, height, out)


# A window manager of Debian's, with no rule of its own.
OPENBOX_PLAIN = """<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc"/>
"""


class Session:
    """An X server of its own, optionally a window manager, and programs in it."""

    def __init__(self, dpi=96, screen=(1280, 1024), xft_dpi=None, openbox_config=None):
        self.tmp = tempfile.mkdtemp(prefix="mixpaint-realwindow-")
        self.screen = screen
        self.processes = []
        self.program = None
        self.display = None
        try:
            self._start_x(dpi, screen)
            # The pointer waits in the screen's far corner, away from every control.
            self.xdotool("mousemove", str(screen[0] - 1), str(screen[1] - 1))
            if xft_dpi is not None:
                # What xrdb would set: the desktop's scaling resource.
                self.run(["xprop", "-root", "-format", "RESOURCE_MANAGER", "8s", "-set",
                          "RESOURCE_MANAGER", "Xft.dpi:\t%s\n" % xft_dpi])
            if openbox_config is not None:
                self._start_openbox(openbox_config)
        except BaseException:
            self.close()
            raise

    # --- the X server and the window manager -------------------------------

    def _start_x(self, dpi, screen):
        read_end, write_end = os.pipe()
        # Xvfb picks a free display number itself and writes it once it is ready.
        with open(self._log("xvfb"), "w") as log:
            xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % screen,
                 "-dpi", str(dpi), "-nolisten", "tcp", "-noreset"],
                pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=log)
        self.processes.append(xvfb)
        self.x_server = xvfb
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                got = pipe.read(1)
                if not got:
                    with open(self._log("xvfb")) as log:
                        raise AssertionError("Xvfb did not start: " + log.read())
                number += got
        self.display = ":" + number.decode().strip()
        # The program keeps its font matches in a cache folder of the session's
        # own, not in the user's.
        self.env = dict(os.environ, DISPLAY=self.display,
                        XDG_CACHE_HOME=os.path.join(self.tmp, "cache"))
        self.env.pop("WAYLAND_DISPLAY", None)

    def _start_openbox(self, config):
        path = os.path.join(self.tmp, "openbox-rc.xml")
        with open(path, "w") as f:
            f.write(config)
        self.spawn(["openbox", "--sm-disable", "--config-file", path], "openbox")
        wait_until(lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in self.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False), "openbox to manage the screen")

    def start_icewm(self):
        """Starts icewm, a window manager whose taskbar takes a strip of the
        screen, with its stock settings (none of the user's)."""
        config = os.path.join(self.tmp, "icewm")
        os.makedirs(config, exist_ok=True)
        self.spawn(["icewm"], "icewm", env=dict(self.env, ICEWM_PRIVCFG=config))
        wait_until(lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in self.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False), "icewm to manage the screen")

    def work_area(self):
        """The desktop's work area (_NET_WORKAREA): left, top, width, height."""
        found = re.search(r"= (-?\d+), (-?\d+), (\d+), (\d+)",
                          self.run(["xprop", "-root", "_NET_WORKAREA"], check=False))
        if found is None:
            return (0, 0) + self.screen
        return tuple(int(g) for g in found.groups())

    def _log(self, name):
        return os.path.join(self.tmp, name + ".log")

    def spawn(self, args, name, env=None):
        with open(self._log(name), "w") as log:
            p = subprocess.Popen(args, env=env or self.env, stdin=subprocess.DEVNULL,
                                 stdout=log, stderr=subprocess.STDOUT)
        self.processes.append(p)
        return p

    def run(self, args, check=True, input=None):
        result = subprocess.run(args, env=self.env, input=input, capture_output=True,
                                timeout=TIMEOUT)
        if check and result.returncode != 0:
            raise AssertionError("%s failed (%d): %s" % (
                " ".join(args), result.returncode, result.stderr.decode(errors="replace")))
        return result.stdout.decode(errors="replace")

    def own_clipboard(self, text, selection="clipboard"):
        """Another X client (xclip) copies (or selects) `text` and serves it
        while it runs; returns that client's process."""
        path = os.path.join(self.tmp, selection + ".txt")
        with open(path, "w") as f:
            f.write(text)
        owner = self.spawn(["xclip", "-quiet", "-selection", selection, "-i", path],
                           "xclip-" + selection)
        wait_until(lambda: self.clipboard(selection) == text, "xclip to own the " + selection)
        return owner

    def clipboard(self, selection="clipboard"):
        """What the selection holds, or None while its owner does not answer
        (a program busy with a text of megabytes)."""
        try:
            return self.run(["xclip", "-selection", selection, "-o"], check=False)
        except subprocess.TimeoutExpired:
            return None

    def cursor(self):
        """The pointer's shape as the X server shows it (XFixes): its name,
        empty for a cursor without one, and its picture as bytes."""
        return read_cursor(self.display)

    def xdotool(self, *args):
        return self.run(["xdotool"] + list(args))

    # --- the program -------------------------------------------------------

    def start_program(self, mixpaint, env=None):
        """Starts mixpaint (with `env` added to the session's environment) and
        waits until its window is shown; returns its X id."""
        self.program = self.spawn([mixpaint], "mixpaint", env=dict(self.env, **(env or {})))
        self.window = wait_until(self._find_window, "the window 'Form1' to be shown")
        return self.window

    def _find_window(self):
        if self.program.poll() is not None:
            raise AssertionError("mixpaint ended (%d): %s" % (
                self.program.returncode, self.program_output()))
        found = self.run(["xdotool", "search", "--onlyvisible", "--name", "^Form1$"], check=False)
        ids = found.split()
        return ids[0] if ids else None

    def program_output(self):
        with open(self._log("mixpaint")) as f:
            return f.read()

    def client_rect(self):
        """The window's client area on the screen: left, top, width, height."""
        info = self.run(["xwininfo", "-id", self.window])

        def field(name):
            return int(re.search(name + r":\s+(-?\d+)", info).group(1))

        return (field("Absolute upper-left X"), field("Absolute upper-left Y"),
                field("Width"), field("Height"))

    def frame_extents(self):
        """The window manager's frame (_NET_FRAME_EXTENTS): left, top, right, bottom."""
        found = wait_until(
            lambda: re.search(r"= (\d+), (\d+), (\d+), (\d+)", self.run(
                ["xprop", "-id", self.window, "_NET_FRAME_EXTENTS"])), "the frame's extents")
        left, right, top, bottom = (int(g) for g in found.groups())
        return left, top, right, bottom

    def to_screen(self, x, y):
        left, top, _, _ = self.client_rect()
        return left + x, top + y

    def screenshot(self):
        raw = subprocess.run(["import", "-silent", "-window", "root", "-depth", "8", "rgb:-"],
                             env=self.env, capture_output=True, timeout=TIMEOUT, check=True).stdout
        return Image(self.screen[0], self.screen[1], raw)

    def client_shot(self):
        left, top, width, height = self.client_rect()
        return self.screenshot().crop(left, top, width, height)

    def wait_client_matches(self, expected, what, region=None):
        """Waits until the client area (or `region` of it) shows `expected`.

        The caret blinks, so the screen matches a replay's picture only while
        the caret is in the same phase; after 5 s without input it stays shown,
        as it is in the replay at the moment of its last input.
        """
        last = [None]

        def matches():
            shot = self.client_shot()
            if region is not None:
                shot = shot.crop(*region)
            last[0] = shot
            return not shot.differences(expected)

        try:
            wait_until(matches, what, pause=0.1)
        except AssertionError:
            self.keep_evidence(last[0], expected, what)
            raise

    def keep_evidence(self, actual, expected, what):
        """Leaves the two pictures and the first difference where a reader finds them."""
        if actual is None:
            return
        folder = os.environ.get("MIXPAINT_EVIDENCE_DIR", tempfile.gettempdir())
        name = re.sub(r"[^a-z0-9]+", "-", what.lower()).strip("-")
        actual.write_png(os.path.join(folder, name + "-actual.png"))
        expected.write_png(os.path.join(folder, name + "-expected.png"))
        if (actual.width, actual.height) == (expected.width, expected.height):
            diffs = actual.differences(expected)
            if diffs:
                x, y = diffs[0]
                print("%s: %d pixels differ; first at %d,%d: %s, expected %s; pictures in %s" % (
                    what, len(diffs), x, y, actual.pixel(x, y), expected.pixel(x, y), folder))
        else:
            print("%s: %dx%d, expected %dx%d; pictures in %s" % (
                what, actual.width, actual.height, expected.width, expected.height, folder))

    def send_close_request(self):
        """What a window manager sends for the close button: WM_DELETE_WINDOW."""
        send_delete_window(self.display, int(self.window, 0))

    def wait_program_exit(self):
        try:
            return self.program.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            raise AssertionError("mixpaint did not end")

    # --- cleaning up -------------------------------------------------------

    def close(self):
        for p in reversed(self.processes):
            stop(p)
        self.processes = []
        shutil.rmtree(self.tmp, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False


def read_cursor(display_name):
    xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
    xfixes = ctypes.CDLL(ctypes.util.find_library("Xfixes"))

    class CursorImage(ctypes.Structure):
        _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short),
                    ("width", ctypes.c_ushort), ("height", ctypes.c_ushort),
                    ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                    ("cursor_serial", ctypes.c_ulong), ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                    ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]

    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xlib.XFree.argtypes = [ctypes.c_void_p]
    xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(CursorImage)
    xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
    display = xlib.XOpenDisplay(display_name.encode())
    if not display:
        raise AssertionError("cannot open the display " + display_name)
    try:
        image = xfixes.XFixesGetCursorImage(display)
        if not image:
            raise AssertionError("XFixes reports no cursor")
        c = image.contents
        name = (c.name or b"").decode(errors="replace")
        size = c.width * c.height * ctypes.sizeof(ctypes.c_ulong)
        picture = (c.width, c.height, c.xhot, c.yhot, ctypes.string_at(c.pixels, size))
        xlib.XFree(image)
        return name, picture
    finally:
        xlib.XCloseDisplay(display)


def stop(process):
    if process.poll() is not None:
        return
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class XSelectionRequestEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("owner", ctypes.c_ulong), ("requestor", ctypes.c_ulong),
                ("selection", ctypes.c_ulong), ("target", ctypes.c_ulong),
                ("property", ctypes.c_ulong), ("time", ctypes.c_ulong)]


class XEvent(ctypes.Union):
    _fields_ = [("xselectionrequest", XSelectionRequestEvent), ("xclient", XClientMessageEvent),
                ("pad", ctypes.c_long * 24)]


def _declare_xlib(xlib):
    """The argument and result types of the Xlib calls the tests make."""
    window, display = ctypes.c_ulong, ctypes.c_void_p
    xlib.XOpenDisplay.restype = display
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XCloseDisplay.argtypes = [display]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [display, ctypes.c_char_p, ctypes.c_int]
    xlib.XDefaultRootWindow.restype = window
    xlib.XDefaultRootWindow.argtypes = [display]
    xlib.XCreateSimpleWindow.restype = window
    xlib.XCreateSimpleWindow.argtypes = [display, window, ctypes.c_int, ctypes.c_int,
                                         ctypes.c_uint, ctypes.c_uint, ctypes.c_uint,
                                         ctypes.c_ulong, ctypes.c_ulong]
    xlib.XConvertSelection.argtypes = [display, ctypes.c_ulong, ctypes.c_ulong,
                                       ctypes.c_ulong, window, ctypes.c_ulong]
    xlib.XSendEvent.argtypes = [display, window, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    xlib.XStoreName.argtypes = [display, window, ctypes.c_char_p]
    for name in ("XMapRaised", "XDestroyWindow"):
        getattr(xlib, name).argtypes = [display, window]
    xlib.XSync.argtypes = [display, ctypes.c_int]
    xlib.XFlush.argtypes = [display]
    xlib.XSelectInput.argtypes = [display, window, ctypes.c_long]
    xlib.XPending.argtypes = [display]
    xlib.XNextEvent.argtypes = [display, ctypes.c_void_p]


@contextlib.contextmanager
def xlib_display(display_name):
    """libX11 through ctypes, its calls declared, and a connection of its own
    to `display_name`, closed after the block."""
    xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    _declare_xlib(xlib)
    display = xlib.XOpenDisplay(display_name.encode())
    if not display:
        raise AssertionError("cannot open " + display_name)
    try:
        yield xlib, display
    finally:
        xlib.XCloseDisplay(display)


def cover_for_a_moment(display_name, rect, covered):
    """Maps a black window of another client over `rect` of the screen, waits
    until `covered()` says it shows, and takes it away again: the window
    under it must show its picture anew (X keeps no copy of what was covered)."""
    with xlib_display(display_name) as (xlib, display):
        left, top, width, height = rect
        cover = xlib.XCreateSimpleWindow(display, xlib.XDefaultRootWindow(display), left, top,
                                         width, height, 0, 0, 0)
        xlib.XMapRaised(display, cover)
        xlib.XSync(display, 0)
        wait_until(covered, "the cover to show")
        xlib.XDestroyWindow(display, cover)
        xlib.XSync(display, 0)


def send_delete_window(display_name, window):
    """Sends the ICCCM close request to `window`, as any window manager does."""
    with xlib_display(display_name) as (xlib, display):
        event = XEvent()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = window
        event.xclient.message_type = xlib.XInternAtom(display, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = xlib.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
        event.xclient.data[1] = 0  # CurrentTime
        xlib.XSendEvent(display, window, 0, 0, ctypes.byref(event))
        xlib.XFlush(display)


# --- mixpaint-replay -----------------------------------------------------------

class Replay:
    """Runs a replay script; `save` commands write into a folder of its own."""

    def __init__(self, tool):
        self.tool = tool
        self.tmp = tempfile.mkdtemp(prefix="mixpaint-replay-")

    def path(self, name):
        return os.path.join(self.tmp, name)

    def run(self, script, env=None):
        """The script's output; `env` is added to the environment."""
        result = subprocess.run([self.tool, "-"], input=script.encode(), capture_output=True,
                                timeout=TIMEOUT, env=dict(os.environ, **(env or {})))
        if result.returncode != 0:
            raise AssertionError("mixpaint-replay failed (%d): %s" % (
                result.returncode, result.stderr.decode(errors="replace")))
        return result.stdout.decode()

    def picture(self, script, what="window", env=None):
        """The picture `save window` (or `save surface`) gives after `script`."""
        out = self.path("picture.png")
        self.run(script + "\nsave %s %s\n" % (what, out), env=env)
        return read_png(out)

    def close(self):
        shutil.rmtree(self.tmp, ignore_errors=True)


class RealWindowTest(unittest.TestCase):
    """A test case with the program's paths; each test opens its own session."""

    @classmethod
    def setUpClass(cls):
        cls.mixpaint = os.environ["MIXPAINT"]
        cls.replay = Replay(os.environ["MIXPAINT_REPLAY"])

    @classmethod
    def tearDownClass(cls):
        cls.replay.close()

    def session(self, **options):
        s = Session(**options)
        self.addCleanup(s.close)
        return s


def main():
    require_tools("Xvfb", "xdotool", "xprop", "xwininfo", "import")
    unittest.main(verbosity=2)
