"""smoke_run.py MIXPAINT: starts the given mixpaint as a user would, under an
X server of its own, waits for its window, closes it as a window manager
does, and fails unless the program then exits 0 having said nothing."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: smoke_run.py MIXPAINT")
    missing = harness.missing_tools("Xvfb", "xdotool")
    if missing:
        sys.exit("smoke run: not installed: " + " ".join(missing))
    with harness.Session() as session:
        window = session.start_program(os.path.abspath(sys.argv[1]))
        session.send_close_request()
        status = session.wait_program_exit()
        said = session.program_output()
    if status != 0 or said:
        sys.exit("smoke run: mixpaint exited %d after the close request: %s" % (status, said))
    print("smoke run: the window %s appeared and closing it ended mixpaint with status 0" % window)


if __name__ == "__main__":
    main()
