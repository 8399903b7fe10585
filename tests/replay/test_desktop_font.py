"""The window's font is the one the desktop's fontconfig picks for the
definition's font name: the suite's pinned fonts give DejaVu Sans, a
configuration that prefers another family gives that family, one that finds
no font at all gives the built-in face, and the machine's own configuration
gives what fc-match answers on it. The suite's configurations make the tool
say nothing on standard error."""

import os
import re
import shutil
import subprocess
import tempfile
import unittest

TOOL = os.environ["MIXPAINT_REPLAY"]
PINNED = os.environ["FONTCONFIG_FILE"]

PREFER_SERIF = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include>%s</include>
  <match target="pattern">
    <test name="family"><string>MS Sans Serif</string></test>
    <edit name="family" mode="prepend" binding="strong"><string>DejaVu Serif</string></edit>
  </match>
</fontconfig>
"""

NO_FONTS = os.path.join(os.environ["MIXPAINT_SOURCE_DIR"], "tests", "no_fonts.conf")


def dump(env):
    return subprocess.run([TOOL, "-"], input=b"dump\n", env=env, capture_output=True,
                          timeout=60, check=True)


def family_in(result):
    return re.search(r'^Font=-11 \d+ "(.*)"$', result.stdout.decode(), re.M).group(1)


class DesktopFont(unittest.TestCase):
    def test_the_family_fontconfig_picks(self):
        with tempfile.TemporaryDirectory() as folder:
            serif = os.path.join(folder, "fonts.conf")
            with open(serif, "w") as f:
                f.write(PREFER_SERIF % PINNED)
            cases = [("the suite's fonts", PINNED, "DejaVu Sans"),
                     ("a desktop that prefers a serif face", serif, "DejaVu Serif"),
                     ("a desktop with no font at all", NO_FONTS, "Boxes")]
            for name, config, family in cases:
                with self.subTest(name):
                    result = dump(dict(os.environ, FONTCONFIG_FILE=config))
                    self.assertEqual(result.stderr, b"")
                    self.assertEqual(family_in(result), family)

    @unittest.skipIf(shutil.which("fc-match") is None, "fc-match is not installed")
    def test_the_machines_own_configuration(self):
        env = {k: v for k, v in os.environ.items() if k != "FONTCONFIG_FILE"}
        answer = subprocess.run(["fc-match", "-f", "%{family[0]}", "MS Sans Serif"], env=env,
                                capture_output=True, timeout=60, check=True).stdout.decode()
        self.assertEqual(family_in(dump(env)), answer)


if __name__ == "__main__":
    unittest.main(verbosity=2)
