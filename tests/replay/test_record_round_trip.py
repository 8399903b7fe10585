"""The recorder's round trip: random scripts (random_scripts.py) run with the
session recorded; the recording, with its closing `dump` and `save surface`
turned on, replays to the same state block and the same surface. A failing
seed is named with the files that show it."""

import concurrent.futures
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import random_scripts  # noqa: E402

REPLAY = os.environ["MIXPAINT_REPLAY"]
RECORD_RUN = os.environ["MIXPAINT_RECORD_RUN"]
SEEDS = range(int(os.environ.get("MIXPAINT_ROUND_TRIP_SEEDS", "200")))
TIMEOUT = 60


# The desktop's own texts at the end: a recording holds the clipboard and the
# primary selection only as the program read them.
DESKTOP_LINES = ("Clipboard=", "Primary=")


def program_state(block):
    return "".join(line for line in block.splitlines(keepends=True)
                   if not line.startswith(DESKTOP_LINES))


def turned_on(recording, surface):
    """The recording with the closing lines a user may turn on, turned on."""
    lines = []
    for line in recording.splitlines():
        if line == "# dump":
            line = "dump"
        elif line.startswith("# save surface "):
            line = "save surface " + surface
        lines.append(line)
    return "\n".join(lines) + "\n"


def round_trip(seed, folder):
    base = os.path.join(folder, "seed%d" % seed)
    with open(base + ".replay", "w", encoding="utf-8") as f:
        f.write(random_scripts.script(seed))
    first = subprocess.run([RECORD_RUN, base + ".replay", base + ".recorded", base + ".png"],
                           capture_output=True, timeout=TIMEOUT)
    if first.returncode != 0:
        return "the recorded run failed: %s" % first.stderr.decode(errors="replace")
    with open(base + ".recorded", encoding="utf-8", errors="surrogateescape") as f:
        replay = turned_on(f.read(), base + ".again.png")
    with open(base + ".again.replay", "w", encoding="utf-8", errors="surrogateescape") as f:
        f.write(replay)
    second = subprocess.run([REPLAY, base + ".again.replay"], capture_output=True,
                            timeout=TIMEOUT)
    expected = first.stdout.decode(errors="replace")
    got = second.stdout.decode(errors="replace")
    if expected.endswith("no surface\n"):
        expected = expected[: -len("no surface\n")]
        if second.returncode != 2:
            return "the replay saved a surface the run did not have"
    elif second.returncode != 0:
        return "the replay failed: %s" % second.stderr.decode(errors="replace")
    if program_state(got) != program_state(expected):
        return "the state blocks differ:\n--- run\n%s--- replay\n%s" % (expected, got)
    if not expected.endswith("no surface\n") and os.path.exists(base + ".png"):
        with open(base + ".png", "rb") as a, open(base + ".again.png", "rb") as b:
            if a.read() != b.read():
                return "the surfaces differ"
    return None


class RecordRoundTrip(unittest.TestCase):
    def test_every_recording_replays_to_the_same_end(self):
        folder = tempfile.mkdtemp(prefix="mixpaint-round-trip-")
        workers = max(1, os.cpu_count() or 1)
        with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
            results = list(pool.map(lambda s: (s, round_trip(s, folder)), SEEDS))
        failures = ["seed %d (%s/seed%d.*): %s" % (s, folder, s, why)
                    for s, why in results if why]
        self.assertEqual(failures, [], "\n".join(failures[:5]))


if __name__ == "__main__":
    unittest.main()
