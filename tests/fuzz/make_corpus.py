#!/usr/bin/env python3
"""Writes the fuzz targets' seeds, tests/fuzz/corpus/<target>/, from the
repository's own files: the window definition, the icon, the behaviour
scripts (as they are for the script reader, and in the program target's
event form), and a few small inputs made here for the other targets.
Run from anywhere after a change to those files: python3 tests/fuzz/make_corpus.py
"""

import pathlib
import shutil
import struct

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
CORPUS = ROOT / "tests" / "fuzz" / "corpus"

# The behaviour scripts that seed the script reader and the program: between
# them every command, the keyboard, the mixer, strokes, fills and the window.
SCRIPTS = ["robustness", "mixer", "strokes", "tab_order", "autoscroll", "capture",
           "pen_width", "show_minnoactive", "scaling_144", "wheel", "wheel_window_144", "primary"]

# --- the program target's events (tests/fuzz/program_fuzz.cpp) ------------------

OPS = {name: i for i, name in enumerate(
    ["move", "nudge", "jump", "down", "up", "keydown", "keyup", "key", "type", "clipboard",
     "primary", "wheel", "wait"])}
# The window's commands are the operation bytes from 240 on.
OPS.update({name: 240 + i for i, name in enumerate(
    ["resize", "maximize", "minimize", "restore", "activate", "deactivate", "close"])})
KEYS = (["Tab", "Enter", "Escape", "Space", "Backspace", "Delete", "Insert", "Home", "End",
         "Left", "Right", "Up", "Down", "PageUp", "PageDown", "shift", "ctrl", "alt"]
        + ["F%d" % n for n in range(1, 13)]
        + [chr(c) for c in range(ord("A"), ord("Z") + 1)]
        + [chr(c) for c in range(ord("0"), ord("9") + 1)] + ["Menu"])
MODS = {"shift": 1, "alt": 2, "ctrl": 4}
BUTTONS = {"left": 0, "right": 1, "middle": 2}
SHOW = {"none": 0, "normal": 1, "maximized": 2, "minnoactive": 3}
DPI = {96: 0, 120: 1, 144: 2}
MAX_TEXT = 32


def decode_text(text):
    """A replay TEXT's bytes: the escapes \\n \\r \\t \\s \\\\ and \\xNN."""
    out = bytearray()
    raw = text.encode()
    i = 0
    while i < len(raw):
        if raw[i] == ord("\\") and i + 1 < len(raw):
            e = chr(raw[i + 1])
            if e == "x":
                out.append(int(raw[i + 2:i + 4], 16))
                i += 4
                continue
            out += {"n": b"\n", "r": b"\r", "t": b"\t", "s": b" ", "\\": b"\\"}[e]
            i += 2
        else:
            out.append(raw[i])
            i += 1
    return bytes(out)


def key_combo(word):
    *mods, name = word.split("+")
    return KEYS.index(name), sum(MODS[m] for m in mods)


def move(x, y, ops):
    # The coarse grid when the point lies on it, the exact point otherwise.
    if (x + 32) % 4 == 0 and 0 <= (x + 32) // 4 < 256 and (y + 32) % 3 == 0 \
            and 0 <= (y + 32) // 3 < 256:
        return ops["move"] + bytes([(x + 32) // 4, (y + 32) // 3])
    clamp = lambda v: max(-2**31, min(2**31 - 1, v))
    return ops["jump"] + struct.pack("<ii", clamp(x), clamp(y))


def wait(ms, ops):
    out = bytearray()
    while ms >= 50:
        step = min(ms // 50, 127)
        out += ops["wait"] + bytes([128 + step])
        ms -= step * 50
    if ms >= 5:
        out += ops["wait"] + bytes([ms // 5])
    return bytes(out)


def texts(op, data):
    """`op` (its bytes) for each piece of at most MAX_TEXT bytes."""
    out = bytearray()
    for i in range(0, len(data), MAX_TEXT):
        chunk = data[i:i + MAX_TEXT]
        out += op + bytes([len(chunk)]) + chunk
    return bytes(out)


# The program target's longest input (scripts/fuzz.sh): a longer script is
# cut into inputs of whole lines, each a start of its own.
MAX_PROGRAM_INPUT = 512


# The recorder target's steps (tests/fuzz/event_script_fuzz.cpp): the same
# arguments, other operation bytes, and the window's commands after a byte 15.
EVENT_OPS = {name: bytes([i]) for i, name in enumerate(
    ["move", "nudge", "jump", "down", "up", "wheel", "keydown", "keyup", "key", "type", "layout",
     "clipboard", "primary", "wait", "resize"])}
EVENT_OPS.update({name: bytes([15, i]) for i, name in enumerate(
    ["maximize", "minimize", "restore", "activate", "deactivate", "close"])})
PROGRAM_OPS = {name: bytes([op]) for name, op in OPS.items()}


def line_events(command, rest, ops=None):
    """One line's events; nothing for a line of the set-up (see setup_bits)
    and for what the target cannot say."""
    ops = ops or PROGRAM_OPS
    w = rest.split()
    out = bytearray()
    if command == "move":
        out += move(int(w[0]), int(w[1]), ops)
    elif command in ("down", "up"):
        out += ops[command] + bytes([BUTTONS[w[0]]])
    elif command == "click":
        if len(w) == 3:
            out += move(int(w[1]), int(w[2]), ops)
        out += ops["down"] + bytes([BUTTONS[w[0]]]) + ops["up"] + bytes([BUTTONS[w[0]]])
    elif command == "drag":
        x1, y1, x2, y2 = map(int, w[:4])
        steps = int(w[4]) if len(w) > 4 else 1
        out += move(x1, y1, ops) + ops["down"] + b"\0"
        for i in range(1, steps + 1):
            out += move(round(x1 + (x2 - x1) * i / steps), round(y1 + (y2 - y1) * i / steps), ops)
        out += ops["up"] + b"\0"
    elif command == "key":
        key, mods = key_combo(w[0])
        out += (ops["key"] + bytes([key, mods])) * min(int(w[1]) if len(w) > 1 else 1, 20)
    elif command == "keydown":
        key, mods = key_combo(w[0])
        out += ops["keydown"] + bytes([key, mods])
    elif command == "keyup":
        out += ops["keyup"] + bytes([KEYS.index(w[0])])
    elif command in ("type", "clipboard", "primary"):
        out += texts(ops[command], decode_text(rest))
    elif command == "wheel":
        signed = lambda v: max(-128, min(127, int(v))) & 0xFF
        out += ops["wheel"] + bytes([signed(w[0]), signed(w[1])])
    elif command == "wait":
        out += wait(int(w[0]), ops)
    elif command == "resize":
        out += ops["resize"] + bytes([min(int(w[0]) // 4, 255), min(int(w[1]) // 3, 255)])
    elif command in ops:
        out += ops[command]
    return bytes(out)


def setup_bits(command, rest):
    """The set-up byte's bits that a line sets."""
    w = rest.split()
    if command == "show":
        return SHOW[w[0]]
    if command == "dpi":
        return DPI.get(int(w[0]), 0) << 2
    if command == "decimal" and w[0] == ",":
        return 16
    return 0


def events(script, ops=None):
    """A replay script as the program target's inputs, one or more; what it
    cannot say (frames, screens, font files, output) is left out."""
    setup = 0
    pieces = [bytearray()]
    for line in script.splitlines():
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        command, _, rest = line.partition(" ")
        setup |= setup_bits(command, rest)
        data = line_events(command, rest, ops)
        if pieces[-1] and len(pieces[-1]) + len(data) > MAX_PROGRAM_INPUT - 1:
            pieces.append(bytearray())
        pieces[-1] += data
    return [bytes([setup]) + bytes(piece[:MAX_PROGRAM_INPUT - 1]) for piece in pieces]


CONTEXT_MENU = bytes.fromhex("0000917803000400080531322033340902373700917803010401009e940300040000917803010401009ea503000400074200070c00070c0007010007420007320000a05e0301040100212c03000026360400")


# --- small inputs made here ----------------------------------------------------------


def icon(width, height, bits, palette, pixels, mask):
    """An icon file of one image: header, palette, pixel rows and mask rows."""
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, bits, 0, 0, 0, 0,
                         len(palette) if bits <= 8 else 0, 0)
    dib = header + b"".join(bytes([b, g, r, 0]) for r, g, b in palette) + pixels + mask
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, len(palette) % 256, 0, 1, bits,
                        len(dib), 6 + 16)
    return struct.pack("<HHH", 0, 1, 1) + entry + dib


def icons():
    two_colours = [(0, 0, 0), (255, 255, 255)]
    return {
        # 2 x 2 at 1 bit: rows of 4 bytes, bottom up; the mask leaves one pixel out.
        "two_by_two_1bit.ico": icon(2, 2, 1, two_colours, b"\x40\0\0\0\x80\0\0\0",
                                    b"\x40\0\0\0\0\0\0\0"),
        # 3 x 1 at 24 bits, and 1 x 1 at 32 bits with its own alpha and no mask.
        "three_by_one_24bit.ico": icon(3, 1, 24, [], b"\0\0\xff\0\xff\0\xff\0\0\0\0\0",
                                       b"\0\0\0\0"),
        "one_by_one_32bit.ico": icon(1, 1, 32, [], b"\x10\x20\x30\x80", b""),
    }


TEXT_BUFFER = {
    # Assign "hello world", select "world", type over it, undo twice.
    "type_and_undo": b"\x00\x0bhello world\x01\x06\x0b\x04\x01X\x04\x01Y\x05\x05",
    # Cyrillic and a four-byte character, the words at a place, the caret
    # moved, Backspace, Delete, and a selection from far beyond the end.
    "words_and_deletes": b"\x03\x0f" + "цвет 🎨 x".encode()
                         + b"\x08\x02\x02\x00\x02\x06\x07\x01\x80\xff\xff\xff\x7f\x00",
    # A replacement with bytes that are no UTF-8, then Backspace and undo.
    "invalid_bytes": b"\x03\x04a\xff\xc0b\x02\x01\x00\x06\x05",
}

UTF8 = {
    "ascii": b"Form1",
    "mixed": "цвет ✓ 🎨".encode(),
    "invalid": b"\xc0\xaf\xe0\x80\xaf\xed\xa0\x80\xf4\x90\x80\x80\xf8\x88\x80\x80\x80\xff",
}

SPIN = {
    "zero": b"0",
    "spaces_sign_decimal": b"   -2147483648",
    "dollar_hex": b"+$7FFFFFFF",
    "prefixed_hex": b"-0x80000000",
    "leading_zeros": b"x00000000000ffffffff",
    "too_large": b"2147483648",
}


# --- the selection transfer (tests/fuzz/selection_transfer_fuzz.cpp) ----------

KIND = {"utf8": 0, "latin1": 1, "incr": 2, "other": 3}
FORMAT = {8: 0, 16: 1, 32: 2}


def transfer(converted, bound, *values):
    """A reading's input: converted or not, its bound, then (kind, format,
    whole, bytes) for each value the owner gives."""
    out = bytearray([(bound << 1) | (1 if converted else 0)])
    for kind, fmt, whole, data in values:
        out += bytes([KIND[kind], FORMAT[fmt], 1 if whole else 0, len(data)]) + data
    return bytes(out)


TRANSFER = {
    "whole": transfer(True, 100, ("utf8", 8, True, "h\u00e9".encode())),
    "latin1": transfer(True, 100, ("latin1", 8, True, b"h\xe9")),
    "refused": transfer(False, 100),
    "pieces": transfer(True, 100, ("incr", 32, True, b"\0\0\0\x08"), ("utf8", 8, True, b"abcd"),
                       ("utf8", 8, True, b"efgh"), ("utf8", 8, True, b"")),
    "cut_off": transfer(True, 100, ("utf8", 8, False, b"abc")),
    "too_long": transfer(True, 4, ("incr", 32, True, b"\0\0\0\x08"), ("utf8", 8, True, b"abcdef")),
}


# The font-match cache's files as the target's process expects them: it
# empties the environment the cache depends on (font_match_cache.cpp).
WATCHED = ["FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "FC_LANG", "LC_ALL",
           "LC_CTYPE", "LANG", "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"]
CACHE_HEAD = ("mixpaint font matches 2\nenv\t" + "".join(n + "=;" for n in WATCHED) + "\n"
              + "stamp\t/nonexistent/fonts.conf\tabsent\n")
CACHE_MATCHES = ("match\tMS Sans Serif\t0\t0\tabsent\t/nonexistent/DejaVuSans.ttf\n"
                 "match\tцвет\t3\t1\tabsent\t/nonexistent/collection.ttc\n")
FONT_MATCH_CACHE = {
    "two_matches": (CACHE_HEAD + CACHE_MATCHES + "end\n").encode(),
    "cut_short": (CACHE_HEAD + CACHE_MATCHES + "end").encode(),
    # A folder that changed since: every match is unsure.
    "changed_stamp": (CACHE_HEAD + "stamp\t/\t16384:0:0.0\n" + CACHE_MATCHES + "end\n").encode(),
    "font_file_replaced": (CACHE_HEAD + "match\tArial\t1\t0\t32768:10:1.1\t/\nend\n").encode(),
}


# The bridge target's calls (tests/fuzz/atspi_requests_fuzz.cpp): a step
# byte 0, then the object, the interface and the member by their place in
# the target's tables, then 0 for the arguments the member takes.
ATSPI_IFACES = ["Accessible", "Application", "Component", "Value", "Text", "EditableText",
                "Action", "Properties", "Cache", "Introspectable", "Socket"]
ATSPI_MEMBERS = ["GetChildAtIndex", "GetChildren", "GetIndexInParent", "GetRelationSet",
                 "GetRole", "GetRoleName", "GetLocalizedRoleName", "GetState", "GetAttributes",
                 "GetApplication", "GetInterfaces", "GetLocale", "GetApplicationBusAddress",
                 "GetExtents", "GetPosition", "GetSize", "Contains", "GetAccessibleAtPoint",
                 "GetLayer", "GetMDIZOrder", "GrabFocus", "GetAlpha", "GetText",
                 "SetCaretOffset", "GetCharacterAtOffset", "GetTextAtOffset",
                 "GetTextBeforeOffset", "GetTextAfterOffset", "GetStringAtOffset",
                 "GetNSelections", "GetSelection", "AddSelection", "SetSelection",
                 "RemoveSelection", "GetCharacterExtents", "GetRangeExtents", "GetOffsetAtPoint",
                 "GetAttributeRun", "GetDefaultAttributes", "GetDefaultAttributeSet",
                 "SetTextContents", "InsertText", "DeleteText", "CopyText", "CutText", "PasteText",
                 "GetActions", "DoAction", "GetName", "GetLocalizedName", "GetDescription",
                 "GetKeyBinding", "Get", "GetAll", "Set", "GetItems", "Introspect"]
ATSPI_WORDS = ["org.a11y.atspi.Accessible", "org.a11y.atspi.Application", "org.a11y.atspi.Value",
               "org.a11y.atspi.Text", "org.a11y.atspi.Action", "Name", "Description", "Parent",
               "ChildCount", "Locale", "AccessibleId", "HelpText", "ToolkitName", "Version",
               "AtspiVersion", "Id", "MinimumValue", "MaximumValue", "MinimumIncrement",
               "CurrentValue", "Text", "CharacterCount", "CaretOffset", "NActions"]


def atspi_call(obj, iface, member, *args):
    return bytes([0, obj, ATSPI_IFACES.index(iface), ATSPI_MEMBERS.index(member), 0]) + \
        b"".join(args)


def atspi_int(value):
    return bytes([value + 8]) if -8 <= value < 0xF0 - 8 else b"\xf0" + struct.pack("<i", value)


def atspi_word(word):
    return bytes([ATSPI_WORDS.index(word)])


def atspi_text(text):
    data = text.encode()
    return bytes([0xFF, len(data)]) + data


def atspi_inputs():
    path = b"\x08mixpaint"
    # The root, the window and the window's controls in the order the
    # window lists them: objects 1 and 2 onwards once asked for.
    walk = atspi_call(0, "Accessible", "GetChildren") + atspi_call(1, "Accessible", "GetChildren")
    controls = range(2, 14)
    return {
        "walk_and_names": path + walk + b"".join(
            atspi_call(n, "Properties", "GetAll", atspi_word(w))
            for n in controls for w in ["org.a11y.atspi.Accessible", "org.a11y.atspi.Text",
                                        "org.a11y.atspi.Value", "org.a11y.atspi.Action"]),
        "texts": path + walk + b"".join(
            atspi_call(n, "EditableText", "SetTextContents", atspi_text("цвет 42"))
            + atspi_call(n, "EditableText", "InsertText", atspi_int(2), atspi_text("🎨x"),
                         atspi_int(1))
            + atspi_call(n, "Text", "GetText", atspi_int(0), atspi_int(-1))
            + atspi_call(n, "Text", "SetSelection", atspi_int(0), atspi_int(1), atspi_int(3))
            + atspi_call(n, "EditableText", "DeleteText", atspi_int(1), atspi_int(2))
            for n in controls),
        "values_and_actions": path + walk + b"".join(
            atspi_call(n, "Properties", "Set", atspi_word("org.a11y.atspi.Value"),
                       atspi_word("CurrentValue"), b"\x00" + struct.pack("<d", 200.0))
            + atspi_call(n, "Action", "DoAction", atspi_int(0))
            + atspi_call(n, "Component", "GrabFocus")
            + atspi_call(n, "Component", "GetExtents", atspi_int(0))
            + atspi_call(n, "Component", "GetAccessibleAtPoint", atspi_int(20), atspi_int(40),
                         atspi_int(1))
            for n in controls),
        # Typing into the focused control between questions about it.
        "typing": path + walk + b"\x01\x05a\xffb\xc0c" + b"\x02\x00\x00"
                  + atspi_call(3, "Text", "GetText", atspi_int(0), atspi_int(-1))
                  + b"\x03\x40" + atspi_call(3, "Accessible", "GetState"),
    }


def write(target, files):
    folder = CORPUS / target
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    for name, data in files.items():
        (folder / name).write_bytes(data)


def main():
    definition = (ROOT / "resources" / "main_form.form").read_bytes()
    write("definition", {
        "main_form.form": definition,
        # Every kind of value, escapes and a byte order mark.
        "values.form": "\ufeffForm1: TForm1\n  Caption = \"a\\u0444\\\"\\\\\\n\\t\"\n"
                       "  Font.Style = [fsBold, fsItalic]\n  Font.Height = -2147483648\n"
                       "  Image1: TImage\n    Visible = false\nend\n".encode(),
    })
    write("icon", {"mainicon.ico": (ROOT / "resources" / "mainicon.ico").read_bytes(), **icons()})
    write("utf8", UTF8)
    write("text_buffer", TEXT_BUFFER)
    write("spin_value", SPIN)
    write("selection_transfer", TRANSFER)
    write("font_match_cache", FONT_MATCH_CACHE)
    write("atspi_requests", atspi_inputs())
    behaviour = {name: (ROOT / "tests" / "behaviour" / (name + ".replay")).read_text()
                 for name in SCRIPTS}
    write("replay_script", {name + ".replay": text.encode() for name, text in behaviour.items()})
    program = {}
    for name, text in behaviour.items():
        inputs = events(text)
        for i, data in enumerate(inputs):
            program[name if len(inputs) == 1 else "%s_%d" % (name, i + 1)] = data
    # Made by hand: the context menu opened by the right button and the
    # Menu key, in Edit1 and the spin field, and its items chosen.
    program["context_menu"] = CONTEXT_MENU
    write("program", program)
    recorded = {}
    for name, text in behaviour.items():
        inputs = events(text, EVENT_OPS)
        for i, data in enumerate(inputs):
            recorded[name if len(inputs) == 1 else "%s_%d" % (name, i + 1)] = data
    # Keys of another layout typing into Edit1, with Shift and with Ctrl held.
    layout = lambda key, mods, text: EVENT_OPS["layout"] + bytes([KEYS.index(key), mods]) + \
        bytes([len(text.encode())]) + text.encode()
    recorded["layout_keys"] = bytes([0]) + line_events("click", "left 600 490", EVENT_OPS) + \
        layout("A", 0, "ф") + layout("S", 1, "Ы") + layout("1", 0, "é") + \
        layout("Q", 4, "й") + line_events("key", "Backspace", EVENT_OPS) + layout("E", 0, "\u00e9\u0301")
    write("event_script", recorded)


if __name__ == "__main__":
    main()
