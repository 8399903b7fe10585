"""Random replay scripts from a seed: the same seed gives the same script on
every machine. Mostly what a user does (moves, presses, drags, the wheel,
keys, typing, pastes, window commands, waits), at places in and far outside the window, with now
and then a line the tool must refuse.

    random_scripts.py SEED [LINES]   prints the script for SEED
"""

import random
import sys

KEYS = ("Tab Enter Escape Space Backspace Delete Insert Home End Left Right Up Down "
        "PageUp PageDown Menu F1 F2 F5 F10 F12 A C V X Z 0 1 5 9").split()
MODIFIERS = ("shift", "ctrl", "alt")
BUTTONS = ("left", "right", "middle")
# Places that matter: the surface, the mixer, the spin field, the edges of
# the window and of the 32-bit plane.
HOT_SPOTS = [(100, 200), (300, 400), (610, 250), (700, 330), (700, 410), (620, 490),
             (548, 492), (0, 0), (853, 600), (-1, -1), (854, 601)]
EXTREMES = (-2147483648, -65536, -1, 0, 65535, 2147483647)
# The commands a random script never writes, and why.
NOT_GENERATED = {
    "font": "names a file of the machine's",
    "start": "the window starts by itself at the first input",
    "save": "writes files",
}
TEXTS = ("0", "12", "-5", "255", "3.5", "abc", "\\xFF", "\\x00", "\\n", "\\t", "цвет",
         "\\xE2\\x82\\xAC", "1e9", "+", "99999999999", " ", "\\s")


def coordinate(rng):
    roll = rng.random()
    if roll < 0.7:
        x, y = rng.choice(HOT_SPOTS)
        return x + rng.randint(-20, 20), y + rng.randint(-20, 20)
    if roll < 0.9:
        return rng.randint(-100, 1000), rng.randint(-100, 800)
    return rng.choice(EXTREMES), rng.choice(EXTREMES)


def key_combo(rng):
    mods = rng.sample(MODIFIERS, rng.choice((0, 0, 0, 1, 1, 2)))
    return "+".join(mods + [rng.choice(KEYS)])


def set_up(rng):
    lines = []
    if rng.random() < 0.3:
        lines.append("dpi %d" % rng.choice((48, 72, 96, 96, 120, 144, 192, 1, 1000)))
    if rng.random() < 0.2:
        lines.append("frame %d %d %d %d" % tuple(rng.randint(0, 40) for _ in range(4)))
    if rng.random() < 0.2:
        lines.append("screen %d %d" % (rng.randint(1, 3000), rng.randint(1, 2000)))
    if rng.random() < 0.3:
        lines.append("show " + rng.choice(("normal", "maximized", "minnoactive", "none")))
    if rng.random() < 0.2:
        lines.append("decimal " + rng.choice((".", ",", "'")))
    return lines


def command(rng, held):
    """One line; `held` is the set of keys a keydown holds, kept up to date."""
    roll = rng.random()
    if roll < 0.22:
        return "move %d %d" % coordinate(rng)
    if roll < 0.25:
        notches = (-3, -1, 0, 1, 2, 120, -2147483648, 2147483647)
        return "wheel %d %d" % (rng.choice(notches), rng.choice(notches))
    if roll < 0.33:
        return rng.choice(("down ", "up ")) + rng.choice(BUTTONS)
    if roll < 0.43:
        return "click %s %d %d" % ((rng.choice(BUTTONS),) + coordinate(rng))
    if roll < 0.53:
        (x1, y1), (x2, y2) = coordinate(rng), coordinate(rng)
        return "drag %d %d %d %d %d" % (x1, y1, x2, y2, rng.randint(1, 12))
    if roll < 0.65:
        combo = key_combo(rng)
        held.discard(combo.split("+")[-1])  # its release releases a held key too
        return "key %s %d" % (combo, rng.randint(1, 3))
    if roll < 0.70:
        name = rng.choice(KEYS + list(MODIFIERS))
        if name in held:
            held.discard(name)
            return "keyup " + name
        held.add(name)
        return "keydown " + name
    if roll < 0.78:
        return "type " + "".join(rng.choice(TEXTS) for _ in range(rng.randint(1, 4)))
    if roll < 0.80:
        which = rng.choice(("clipboard ", "primary "))
        return which + "".join(rng.choice(TEXTS) for _ in range(rng.randint(0, 3)))
    if roll < 0.86:
        return "wait %d" % rng.choice((0, 1, 49, 50, 250, 400, 530, 1000, 5000))
    if roll < 0.89:
        return "resize %d %d" % (rng.randint(0, 1600), rng.randint(0, 1200))
    if roll < 0.93:
        return rng.choice(("maximize", "minimize", "restore", "activate", "deactivate"))
    if roll < 0.998:
        return rng.choice(("dump", "probe %d %d" % coordinate(rng), "count #000000",
                           "count #FFFFFF"))
    if roll < 0.9995:
        # A line the tool must refuse: the script ends there with status 2.
        return rng.choice(("move 1", "key Nokey", "wait -1", "bogus", "drag 1 2 3",
                           "keyup NotHeld", "show normal", "probe x y"))
    return "close"


def script(seed, lines=150):
    rng = random.Random(seed)
    out = set_up(rng)
    held = set()
    for _ in range(lines):
        out.append(command(rng, held))
    return "\n".join(out) + "\n"


if __name__ == "__main__":
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: random_scripts.py SEED [LINES]")
    sys.stdout.write(script(int(sys.argv[1]), int(sys.argv[2]) if len(sys.argv) == 3 else 150))
