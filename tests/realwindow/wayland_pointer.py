"""A pointer for a headless Wayland compositor, which has no input device of
its own: a client of the compositor's virtual-pointer protocol
(zwlr_virtual_pointer_manager_v1), speaking the wire protocol itself.

    wayland_pointer.py WIDTH HEIGHT COMMAND...

WIDTH x HEIGHT is the output's size; the commands are `move X Y` (output
pixels), `down` and `up` (the left button), each one pointer frame, and
`wait MS`. The client waits for the compositor to have read each frame."""

import os
import socket
import struct
import sys
import time

DISPLAY_ID = 1
BUTTON_LEFT = 0x110  # the kernel's BTN_LEFT
MANAGER = "zwlr_virtual_pointer_manager_v1"


def uint(value):
    return struct.pack("<I", value & 0xFFFFFFFF)


def string(text):
    data = text.encode() + b"\0"
    return uint(len(data)) + data + b"\0" * (-len(data) % 4)


class Connection:
    def __init__(self):
        path = os.path.join(os.environ["XDG_RUNTIME_DIR"], os.environ["WAYLAND_DISPLAY"])
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(path)
        self.buffer = b""
        self.last_id = DISPLAY_ID

    def new_id(self):
        """The next object id: the compositor takes them only in order."""
        self.last_id += 1
        return self.last_id

    def request(self, target, opcode, args=b""):
        size = 8 + len(args)
        self.sock.sendall(uint(target) + uint(size << 16 | opcode) + args)

    def events(self):
        """The events that have arrived: (object, opcode, arguments)."""
        while True:
            while len(self.buffer) >= 8:
                target, word = struct.unpack("<II", self.buffer[:8])
                size = word >> 16
                if len(self.buffer) < size:
                    break
                yield target, word & 0xFFFF, self.buffer[8:size]
                self.buffer = self.buffer[size:]
            got = self.sock.recv(65536)
            if not got:
                raise SystemExit("the compositor closed the connection")
            self.buffer += got

    def roundtrip(self, on_event=None):
        """Waits until the compositor has handled every request sent so far."""
        callback = self.new_id()
        self.request(DISPLAY_ID, 0, uint(callback))  # wl_display.sync
        for target, opcode, args in self.events():
            if target == DISPLAY_ID and opcode == 0:  # wl_display.error
                raise SystemExit("protocol error: %r" % args)
            if target == callback:
                return
            if on_event is not None:
                on_event(target, opcode, args)


def main(argv):
    width, height = int(argv[1]), int(argv[2])
    c = Connection()
    registry = c.new_id()
    c.request(DISPLAY_ID, 1, uint(registry))  # wl_display.get_registry
    found = {}

    def on_global(target, opcode, args):
        if target == registry and opcode == 0:  # wl_registry.global
            name, length = struct.unpack("<II", args[:8])
            interface = args[8:8 + length - 1].decode()
            found[interface] = name

    c.roundtrip(on_global)
    if MANAGER not in found:
        raise SystemExit("the compositor offers no " + MANAGER)
    # wl_registry.bind(name, interface, version, id)
    manager = c.new_id()
    c.request(registry, 0, uint(found[MANAGER]) + string(MANAGER) + uint(1) + uint(manager))
    # create_virtual_pointer(seat: the default one, id)
    pointer = c.new_id()
    c.request(manager, 0, uint(0) + uint(pointer))

    time_ms = 0
    words = argv[3:]
    while words:
        time_ms += 10
        word = words.pop(0)
        if word == "move":
            x, y = int(words.pop(0)), int(words.pop(0))
            # motion_absolute(time, x, y, x_extent, y_extent), to the middle
            # of the pixel: a position on its edge may round to the one before.
            c.request(pointer, 1, uint(time_ms) + uint(2 * x + 1) + uint(2 * y + 1) +
                      uint(2 * width) + uint(2 * height))
        elif word == "wait":
            time.sleep(int(words.pop(0)) / 1000)
            continue
        elif word in ("down", "up"):
            # button(time, button, state)
            c.request(pointer, 2,
                      uint(time_ms) + uint(BUTTON_LEFT) + uint(1 if word == "down" else 0))
        else:
            raise SystemExit("unknown command " + word)
        c.request(pointer, 4)  # frame
        c.roundtrip()
    c.request(pointer, 8)  # destroy
    c.roundtrip()


if __name__ == "__main__":
    main(sys.argv)
