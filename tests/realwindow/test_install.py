"""`cmake --install` makes mixpaint a desktop program under the prefix: the
executable, its menu entry, its icon in the hicolor theme and its AppStream
metainfo, each valid by the desktop's own tools."""

import configparser
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import harness

APP_ID = "org.mixpaint.mixpaint"


class DesktopInstall(unittest.TestCase):
    def setUp(self):
        self.prefix = tempfile.mkdtemp(prefix="mixpaint-install-")
        self.addCleanup(shutil.rmtree, self.prefix, ignore_errors=True)
        subprocess.run([os.environ["CMAKE_COMMAND"], "--install", os.environ["MIXPAINT_BUILD_DIR"],
                        "--prefix", self.prefix], check=True, capture_output=True,
                       timeout=harness.TIMEOUT)

    def installed(self, *parts):
        path = os.path.join(self.prefix, *parts)
        self.assertTrue(os.path.isfile(path), "not installed: " + os.path.join(*parts))
        return path

    def test_files_where_a_desktop_finds_them(self):
        self.assertTrue(os.access(self.installed("bin", "mixpaint"), os.X_OK))

        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(self.installed("share", "applications", APP_ID + ".desktop"))
        e = entry["Desktop Entry"]
        self.assertEqual(e["Type"], "Application")
        self.assertEqual(e["Exec"], "mixpaint")  # no file argument: it opens none
        self.assertNotIn("MimeType", e)
        self.assertIn("Graphics", e["Categories"].split(";"))
        self.assertTrue(e["Name"] and e["Comment"])
        # Docks match the window to its entry by the class the window sets,
        # the application title of the executable mixpaint.
        self.assertEqual(e["StartupWMClass"], "mixpaint")
        self.assertEqual(e["Icon"], APP_ID)

        icon = self.installed("share", "icons", "hicolor", "32x32", "apps", APP_ID + ".png")
        width, height, _ = harness.read_png(icon)
        self.assertEqual((width, height), (32, 32))

        self.installed("share", "metainfo", APP_ID + ".metainfo.xml")

    def test_valid_for_the_desktop_tools(self):
        tools = [
            ["desktop-file-validate",
             os.path.join(self.prefix, "share", "applications", APP_ID + ".desktop")],
            ["appstreamcli", "validate", "--no-net",
             os.path.join(self.prefix, "share", "metainfo", APP_ID + ".metainfo.xml")],
            # The installed tree as a whole: metainfo, desktop entry and icon together.
            ["appstreamcli", "validate-tree", "--no-net", self.prefix],
        ]
        for args in tools:
            with self.subTest(args[0] + " " + args[1]):
                result = subprocess.run(args, capture_output=True, timeout=harness.TIMEOUT)
                self.assertEqual(result.returncode, 0, (result.stdout + result.stderr).decode())


if __name__ == "__main__":
    harness.require_tools("desktop-file-validate", "appstreamcli")
    unittest.main(verbosity=2)
