"""What the X11 host does that the window system's faults and other clients
must not undo: an X error another client causes never ends the program; a
click into the window gives it the keyboard back under a window manager's
click-to-focus; the display lost at any moment of the start gives the
program's one line; and the program opens exactly one X connection."""

import ctypes
import ctypes.util
import os
import re
import signal
import subprocess
import time

import harness
import test_input_method

# The spin field's text, in client pixels.
SPIN_TEXT = (610, 250)

# jwm with nothing but its click-to-focus: no tray, no menus, nothing started.
JWM_PLAIN = """<?xml version="1.0"?>
<JWM>
  <FocusModel>click</FocusModel>
</JWM>
"""


def ask_rudely(display_name, program_window, selection):
    """Asks the program for `selection` three ways it cannot answer as asked:
    from a window gone before the answer, with property None, and (sent
    as an event) naming no window at all."""
    with harness.xlib_display(display_name) as (xlib, display):
        atom = lambda name: xlib.XInternAtom(display, name, 0)
        root = xlib.XDefaultRootWindow(display)
        sel, utf8, prop = atom(selection), atom(b"UTF8_STRING"), atom(b"RUDE_PROPERTY")
        gone = xlib.XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0)
        xlib.XConvertSelection(display, sel, utf8, prop, gone, 0)
        xlib.XDestroyWindow(display, gone)
        alive = xlib.XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0)
        xlib.XConvertSelection(display, sel, utf8, 0, alive, 0)
        event = harness.XEvent()
        request = event.xselectionrequest
        request.type = 30  # SelectionRequest
        request.owner = program_window
        request.requestor = 0
        request.selection, request.target, request.property = sel, utf8, prop
        xlib.XSendEvent(display, program_window, 0, 0, ctypes.byref(event))
        xlib.XSync(display, 0)


def x_clients_of(display_name, pid):
    """The X connections of process `pid`, asked of the X-Resource extension."""
    xcb = ctypes.CDLL(ctypes.util.find_library("xcb") or "libxcb.so.1")
    res = ctypes.CDLL(ctypes.util.find_library("xcb-res") or "libxcb-res.so.0")
    xcb.xcb_connect.restype = ctypes.c_void_p
    xcb.xcb_connect.argtypes = [ctypes.c_char_p, ctypes.c_void_p]
    xcb.xcb_disconnect.argtypes = [ctypes.c_void_p]
    res.xcb_res_query_client_ids.restype = ctypes.c_uint
    res.xcb_res_query_client_ids.argtypes = [ctypes.c_void_p, ctypes.c_uint32, ctypes.c_void_p]
    res.xcb_res_query_client_ids_reply.restype = ctypes.c_void_p
    res.xcb_res_query_client_ids_reply.argtypes = [ctypes.c_void_p, ctypes.c_uint,
                                                   ctypes.c_void_p]
    libc = ctypes.CDLL(None)
    libc.free.argtypes = [ctypes.c_void_p]
    connection = xcb.xcb_connect(display_name.encode(), None)
    try:
        local_client_pid = 2
        wanted = (ctypes.c_uint32 * 2)(0, local_client_pid)  # every client's process
        reply = res.xcb_res_query_client_ids_reply(
            connection, res.xcb_res_query_client_ids(connection, 1, wanted), None)
        if not reply:
            raise AssertionError("the X server has no X-Resource extension")
        length = int.from_bytes(ctypes.string_at(reply + 4, 4), "little")
        data = ctypes.string_at(reply, 32 + 4 * length)
        libc.free(reply)
        count = int.from_bytes(data[8:12], "little")
        clients, pos = [], 32
        for _ in range(count):
            client, mask, size = (int.from_bytes(data[pos + i:pos + i + 4], "little")
                                  for i in (0, 4, 8))
            value = data[pos + 12:pos + 12 + size]
            if mask == local_client_pid and int.from_bytes(value[:4], "little") == pid:
                clients.append(client)
            pos += 12 + size
        return clients
    finally:
        xcb.xcb_disconnect(connection)


def focused_window(s):
    return int(s.run(["xdotool", "getwindowfocus"], check=False).strip() or 0)


class X11Host(harness.RealWindowTest):
    def spin_text_after(self, script):
        dump = self.replay.run(script + "\ndump\n")
        return dump.split('SpinEdit1.Text="')[1].split('"')[0]

    def test_another_clients_x_errors_never_end_the_program(self):
        s = self.session()
        s.start_program(self.mixpaint)
        # The spin field's text selected (the primary) and copied (the clipboard).
        s.xdotool("key", "ctrl+a", "ctrl+c")
        harness.wait_until(lambda: s.clipboard() == "0" and s.clipboard("primary") == "0",
                           "the program to own both selections")
        for selection in (b"PRIMARY", b"CLIPBOARD"):
            # Held still, so the asking window is gone before the answer.
            s.program.send_signal(signal.SIGSTOP)
            try:
                ask_rudely(s.display, int(s.window), selection)
            finally:
                s.program.send_signal(signal.SIGCONT)
        # Still there, still serving both.
        self.assertEqual(s.clipboard("primary"), "0")
        self.assertEqual(s.clipboard(), "0")
        self.assertIsNone(s.program.poll(), s.program_output())
        s.send_close_request()
        self.assertEqual(s.wait_program_exit(), 0, s.program_output())
        self.assertEqual(s.program_output(), "")

    def test_a_click_into_the_window_gives_it_the_keyboard_back(self):
        managers = [("openbox", dict(openbox_config=harness.OPENBOX_PLAIN)), ("jwm", {})]
        for name, options in managers:
            with self.subTest(name):
                if harness.missing_tools(name):
                    self.skipTest(name + " is not installed")
                s = self.session(**options)
                if name == "jwm":
                    config = os.path.join(s.tmp, "jwmrc")
                    with open(config, "w") as f:
                        f.write(JWM_PLAIN)
                    s.spawn(["jwm", "-f", config], "jwm")
                    harness.wait_until(lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in s.run(
                        ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False),
                        "jwm to manage the screen")
                s.start_program(self.mixpaint)
                program = int(s.window)
                harness.wait_until(lambda: focused_window(s) == program, "the program focused")
                with harness.xlib_display(s.display) as (xlib, display):
                    other = xlib.XCreateSimpleWindow(display, xlib.XDefaultRootWindow(display),
                                                     1000, 700, 200, 150, 0, 0, 0xFFFFFF)
                    xlib.XStoreName(display, other, b"another window")
                    xlib.XMapRaised(display, other)
                    xlib.XSync(display, 0)
                    harness.wait_until(lambda: s.run(["xdotool", "search", "--onlyvisible",
                                                      "--name", "^another window$"],
                                                     check=False).strip(),
                                       "the other window shown")
                    # Where the window manager placed it, which may not be where it was asked.
                    info = s.run(["xwininfo", "-id", str(other)])
                    left, top = (int(re.search(name + r":\s+(-?\d+)", info).group(1))
                                 for name in ("Absolute upper-left X", "Absolute upper-left Y"))
                    s.xdotool("mousemove", str(left + 100), str(top + 75), "click", "1")
                    harness.wait_until(lambda: focused_window(s) == other,
                                       "the other window to take the keyboard")
                    # A click into the client area, not the title bar.
                    x, y = s.to_screen(*SPIN_TEXT)
                    s.xdotool("mousemove", str(x), str(y), "click", "1")
                    harness.wait_until(lambda: focused_window(s) == program,
                                       "the click to give the program the keyboard back")
                    s.xdotool("type", "5")
                    s.xdotool("key", "ctrl+a", "ctrl+c")
                    want = self.spin_text_after("click left %d %d\ntype 5" % SPIN_TEXT)
                    harness.wait_until(lambda: s.clipboard() == want,
                                       "the 5 typed after the click to reach the spin field")
                s.close()

    def test_the_display_lost_during_the_start_gives_one_line(self):
        # The server killed at moments of the start: before the program
        # connects, while it connects and while it builds its window.
        for delay_ms in (0, 1, 2, 5, 10, 20, 35, 50, 80):
            with self.subTest(delay_ms=delay_ms):
                s = self.session()
                program = s.spawn([self.mixpaint], "mixpaint")
                time.sleep(delay_ms / 1000)
                s.x_server.send_signal(signal.SIGKILL)
                s.x_server.wait(timeout=harness.TIMEOUT)
                try:
                    status = program.wait(timeout=harness.TIMEOUT)
                except subprocess.TimeoutExpired:
                    raise AssertionError("mixpaint did not end")
                s.program = program
                lines = s.program_output().splitlines()
                self.assertEqual(status, 1, lines)
                self.assertEqual(len(lines), 1, lines)
                self.assertTrue(lines[0].startswith("mixpaint: "), lines[0])
                self.assertIn('display "%s"' % s.display, lines[0])
                s.close()

    def test_the_message_box(self):
        # A program of the tests' own shows the host's box, as the loop does
        # for an error it cannot go on from.
        s = self.session()
        probe = s.spawn([os.environ["MIXPAINT_MESSAGE_BOX_PROBE"], "Project1", "Out of memory"],
                        "probe")
        box = int(harness.wait_until(lambda: s.run(["xdotool", "search", "--onlyvisible",
                                                    "--name", "^Project1$"], check=False).strip(),
                                     "the message box to show"))
        info = s.run(["xwininfo", "-id", str(box)])
        left, top = (int(re.search(name + r":\s+(-?\d+)", info).group(1))
                     for name in ("Absolute upper-left X", "Absolute upper-left Y"))
        # Its stop sign, top left, and the program's window still waiting behind it.
        harness.wait_until(lambda: s.screenshot().pixel(left + 20, top + 20) == (0xCC, 0, 0),
                           "the stop sign")
        self.assertIsNone(probe.poll())
        harness.wait_until(lambda: focused_window(s) == box, "the box to take the keyboard")
        s.xdotool("key", "Return")
        self.assertEqual(probe.wait(timeout=harness.TIMEOUT), 0)
        with open(os.path.join(s.tmp, "probe.log")) as f:
            # The text goes to standard error too, so that it is never lost.
            self.assertEqual(f.read().splitlines(), ["Project1: Out of memory", "closed"])

    def test_the_window_answers_a_ping(self):
        # What a window manager sends to learn whether the program still
        # answers (_NET_WM_PING): the answer comes back to the root window.
        s = self.session()
        s.start_program(self.mixpaint)
        with harness.xlib_display(s.display) as (xlib, display):
            root = xlib.XDefaultRootWindow(display)
            ping = xlib.XInternAtom(display, b"_NET_WM_PING", 0)
            substructure_notify = 1 << 19
            xlib.XSelectInput(display, root, substructure_notify)
            event = harness.XEvent()
            message = event.xclient
            message.type = 33  # ClientMessage
            message.window = int(s.window)
            message.message_type = xlib.XInternAtom(display, b"WM_PROTOCOLS", 0)
            message.format = 32
            message.data[0], message.data[1], message.data[2] = ping, 4242, int(s.window)
            xlib.XSendEvent(display, int(s.window), 0, 0, ctypes.byref(event))
            xlib.XSync(display, 0)

            def answered():
                while xlib.XPending(display) > 0:
                    got = harness.XEvent()
                    xlib.XNextEvent(display, ctypes.byref(got))
                    m = got.xclient
                    if m.type == 33 and m.window == root and m.data[0] == ping:
                        return m.data[1] == 4242 and m.data[2] == int(s.window)
                return False

            harness.wait_until(answered, "the answer to the ping on the root window")

    def test_one_x_connection(self):
        for im in ("none", "fcitx5's XIM"):
            with self.subTest(input_method=im):
                s = self.session()
                env = {}
                if im != "none":
                    if harness.missing_tools("fcitx5"):
                        self.skipTest("fcitx5 is not installed")
                    test_input_method.start_fcitx5(s)
                    env = {"XMODIFIERS": "@im=fcitx", "LANG": "C.UTF-8"}
                s.start_program(self.mixpaint, env=env)
                # Input and a paste of another client's text, which read and
                # write on the connection too.
                s.own_clipboard("42")
                s.xdotool("key", "ctrl+v")
                harness.wait_until(lambda: s.clipboard() == "42", "the paste")
                self.assertEqual(len(x_clients_of(s.display, s.program.pid)), 1)
                s.close()


if __name__ == "__main__":
    harness.require_tools("xclip")
    harness.main()
