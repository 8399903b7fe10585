"""Every command of the replay tool's table is known wherever a command
lives outside the code: the manual page, the fuzz dictionary and the
random-script generator. The table's own answer is `--help`, which lists
every row; a command added to the table alone fails here."""

import os
import re
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
import random_scripts  # noqa: E402

TOOL = os.environ["MIXPAINT_REPLAY"]
MAN_PAGE = os.path.join(ROOT, "data", "man", "mixpaint-replay.1")
DICTIONARY = os.path.join(ROOT, "tests", "fuzz", "dict", "replay_script.dict")
# Enough seeds that every command the generator can write shows up.
SEEDS = range(400)


def table_commands():
    help_text = subprocess.run([TOOL, "--help"], capture_output=True, text=True,
                               check=True).stdout
    listing = help_text.split("The commands:\n", 1)[1]
    commands = []
    for line in listing.splitlines():
        if not line.startswith("  "):
            break
        commands.append(line.split()[0])
    return commands


def man_page_items():
    """The words of every item line (the line after .TP) of the page."""
    with open(MAN_PAGE, encoding="utf-8") as page:
        lines = page.read().splitlines()
    words = set()
    for before, line in zip(lines, lines[1:]):
        if before == ".TP":
            words.update(re.findall(r"[a-z]+", re.sub(r"\\f[BIRP]", " ", line)))
    return words


def dictionary_words():
    with open(DICTIONARY, encoding="utf-8") as entries:
        return {m.group(1) for m in re.finditer(r'^"([a-z]+)"$', entries.read(), re.M)}


def generated_commands():
    words = set()
    for seed in SEEDS:
        words.update(line.split()[0] for line in random_scripts.script(seed).splitlines()
                     if line.strip())
    return words


class CommandMap(unittest.TestCase):
    def test_every_place_knows_every_command(self):
        commands = table_commands()
        self.assertIn("move", commands)  # the listing was found at all
        places = {
            "the manual page (data/man/mixpaint-replay.1)": man_page_items(),
            "the fuzz dictionary (tests/fuzz/dict/replay_script.dict)": dictionary_words(),
            "the random-script generator (tests/replay/random_scripts.py)":
                generated_commands() | set(random_scripts.NOT_GENERATED),
        }
        for place, known in places.items():
            with self.subTest(place=place):
                missing = [c for c in commands if c not in known]
                self.assertEqual(missing, [], "%s does not know these commands" % place)

    def test_the_generator_leaves_out_only_commands_of_the_table(self):
        stale = set(random_scripts.NOT_GENERATED) - set(table_commands())
        self.assertEqual(stale, set())


if __name__ == "__main__":
    unittest.main()
