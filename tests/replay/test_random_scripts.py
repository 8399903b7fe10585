"""Random scripts from fixed seeds through mixpaint-replay: each ends with
status 0, or 2 with one line-numbered error; never a crash, a sanitizer's
report or a hang. A failing seed is named, with the command that shows it."""

import concurrent.futures
import os
import re
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import random_scripts  # noqa: E402

TOOL = os.environ["MIXPAINT_REPLAY"]
SEEDS = range(int(os.environ.get("MIXPAINT_RANDOM_SEEDS", "300")))
# Generous: a script runs in a fraction of a second, also under the sanitizers.
TIMEOUT = 60
ERROR_LINE = re.compile(r"^-:\d+: error: [^\n]+\n$")


def run(seed):
    text = random_scripts.script(seed)
    try:
        result = subprocess.run([TOOL, "-"], input=text.encode(), capture_output=True,
                                timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        return seed, "did not end within %d s" % TIMEOUT
    err = result.stderr.decode(errors="replace")
    if result.returncode == 0 and err == "":
        return seed, None
    if result.returncode == 2 and ERROR_LINE.match(err):
        return seed, None
    return seed, "exit %d: %s" % (result.returncode, err[-2000:])


class RandomScripts(unittest.TestCase):
    def test_every_seed_ends_well(self):
        workers = max(1, os.cpu_count() or 1)
        with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
            failures = [(seed, why) for seed, why in pool.map(run, SEEDS) if why]
        for seed, why in failures:
            print("seed %d: %s\n  again: python3 %s %d | %s -" % (
                seed, why, random_scripts.__file__, seed, TOOL))
        self.assertEqual([seed for seed, _ in failures], [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
