"""Takes the screenshots in docs/: mixpaint in a real window, at 96 and at 144
pixels per inch, with a little drawn. Not a test; run it by hand:

    python3 tests/realwindow/take_screenshots.py BUILD_DIR [OUT_DIR]
"""

import os
import re
import sys
import time

import harness


def bounds(replay, dpi):
    """Each control's left, top, width, height in the client area at `dpi`."""
    dump = replay.run("dpi %d\ndump\n" % dpi)
    line = re.search(r"^Bounds=(.*)$", dump, re.M).group(1)
    return {name: tuple(int(v) for v in rect.split(","))
            for name, rect in (item.split(":") for item in line.split())}


def wait_still(s):
    """Until the screen stops changing (the caret stays shown after 5 s of rest)."""
    last = None
    while True:
        shot = s.screenshot()
        if last is not None and shot.rgb == last.rgb:
            return shot
        last = shot
        time.sleep(1.0)


def drag(s, points):
    commands = []
    for i, (x, y) in enumerate(points):
        sx, sy = s.to_screen(x, y)
        commands += ["mousemove", "--sync", str(int(sx)), str(int(sy))]
        if i == 0:
            commands += ["mousedown", "1"]
    s.xdotool(*(commands + ["mouseup", "1"]))


def take(mixpaint, replay, dpi, out):
    b = bounds(replay, dpi)
    with harness.Session(dpi=dpi, openbox_config=harness.OPENBOX_PLAIN) as s:
        s.start_program(mixpaint)
        harness.wait_until(lambda: s.frame_extents(), "the frame")
        ix, iy, iw, ih = b["Image1"]
        unit = iw / 369.0  # the layout's scale
        # Pen width 4, a red-orange mixed on the bars, a closed shape filled.
        s.xdotool("type", "4")
        s.xdotool("key", "Tab", "End", "Tab")
        s.xdotool("key", "--repeat", "110", "Right")
        s.xdotool("key", "Tab", "Tab", "Tab", "space")
        shape = [(50, 40), (300, 30), (330, 150), (150, 200), (50, 40)]
        drag(s, [(ix + x * unit, iy + y * unit) for x, y in shape])
        fx, fy = s.to_screen(int(ix + 170 * unit), int(iy + 100 * unit))
        s.xdotool("mousemove", "--sync", str(fx), str(fy), "click", "3")
        # Then blue, and a free line across.
        s.xdotool("key", "shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", "Home",
                  "Tab", "Home", "Tab", "End", "Tab", "Tab", "space")
        wave = [(ix + (20 + 11 * k) * unit, iy + (240 + (20 if k % 2 else -20)) * unit)
                for k in range(31)]
        drag(s, wave)
        s.xdotool("mousemove", str(s.screen[0] - 1), str(s.screen[1] - 1))
        shot = wait_still(s)
        left, top, width, height = s.client_rect()
        fl, ft, fr, fb = s.frame_extents()
        shot.crop(left - fl, top - ft, width + fl + fr, height + ft + fb).write_png(out)


def main():
    build = sys.argv[1]
    out_dir = sys.argv[2] if len(sys.argv) > 2 else os.path.join(
        os.path.dirname(__file__), "..", "..", "docs")
    replay = harness.Replay(os.path.join(build, "tools", "replay", "mixpaint-replay"))
    mixpaint = os.path.join(build, "src", "mixpaint")
    try:
        for dpi in (96, 144):
            take(mixpaint, replay, dpi, os.path.join(out_dir, "mixpaint-%ddpi.png" % dpi))
    finally:
        replay.close()


if __name__ == "__main__":
    main()
