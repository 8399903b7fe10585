"""`cmake --install` makes mixpaint a desktop program under the prefix: the
executables, their manual pages, the menu entry, the icons in the hicolor
theme and the AppStream metainfo, each valid by the desktop's own tools; the
manual pages read right in any locale; and the uninstall target leaves
nothing behind."""

import configparser
import gzip
import os
import xml.etree.ElementTree as ElementTree
import shutil
import subprocess
import sys
import tempfile
import unittest

import harness

APP_ID = "org.mixpaint.mixpaint"
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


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

        self.installed("share", "metainfo", APP_ID + ".metainfo.xml")
        self.assertTrue(os.access(self.installed("bin", "mixpaint-replay"), os.X_OK))
        for page in ("mixpaint.1.gz", "mixpaint-replay.1.gz"):
            with gzip.open(self.installed("share", "man", "man1", page)) as f:
                self.assertTrue(f.read().startswith(b".TH MIXPAINT"), page)

    def test_icons_at_every_size_keep_the_pixels_of_mainicon(self):
        def icon(size):
            folder = "%dx%d" % (size, size)
            return harness.read_png(self.installed("share", "icons", "hicolor", folder, "apps",
                                                   APP_ID + ".png"))

        width, height, source = icon(32)
        self.assertEqual((width, height), (32, 32))
        for size in ICON_SIZES:
            with self.subTest(size=size):
                width, height, pixels = icon(size)
                self.assertEqual((width, height), (size, size))
                if size % 32 == 0:
                    # Whole multiples repeat each pixel: the picture stays exact.
                    scale = size // 32
                    expected = b"".join(
                        source[((y // scale) * 32 + x // scale) * 4:][:4]
                        for y in range(size) for x in range(size))
                    self.assertEqual(pixels, expected)
        svg = ElementTree.parse(self.installed("share", "icons", "hicolor", "scalable", "apps",
                                               APP_ID + ".svg")).getroot()
        self.assertEqual(svg.get("viewBox"), "0 0 32 32")
        self.assertGreater(len(svg), 0)

    def test_uninstall_leaves_nothing_behind(self):
        build = os.environ["MIXPAINT_BUILD_DIR"]
        # A folder of the user's own in the prefix stays, as does the prefix.
        own = os.path.join(self.prefix, "share", "own")
        os.makedirs(own)
        # A staged install after the user's, as making the package does,
        # rewrites install_manifest.txt with the system's paths: uninstall
        # goes by the user's own install still, and touches neither.
        staged = tempfile.mkdtemp(prefix="mixpaint-staged-")
        self.addCleanup(shutil.rmtree, staged, ignore_errors=True)
        subprocess.run([os.environ["CMAKE_COMMAND"], "--install", build, "--prefix", "/usr"],
                       env=dict(os.environ, DESTDIR=staged), check=True, capture_output=True,
                       timeout=harness.TIMEOUT)
        self.assertTrue(os.path.isfile(os.path.join(staged, "usr", "bin", "mixpaint")))

        subprocess.run([os.environ["CMAKE_COMMAND"], "--build", build, "--target", "uninstall"],
                       check=True, capture_output=True, timeout=harness.TIMEOUT)
        left = sorted(os.path.relpath(os.path.join(root, name), self.prefix)
                      for root, folders, names in os.walk(self.prefix) for name in folders + names)
        self.assertEqual(left, ["share", os.path.join("share", "own")])
        self.assertTrue(os.path.isfile(os.path.join(staged, "usr", "bin", "mixpaint")))

    def test_installed_help_names_where_to_report_bugs(self):
        # The address comes from a setting of the build: a first configure
        # must have it when it makes --help.
        said = subprocess.run([self.installed("bin", "mixpaint"), "--help"], check=True,
                              capture_output=True, timeout=harness.TIMEOUT).stdout.decode()
        self.assertRegex(said, r"(?m)^Report bugs to <[^<>@\s]+@[^<>@\s]+>")

    def test_valid_for_the_desktop_tools(self):
        tools = [
            ["desktop-file-validate",
             os.path.join(self.prefix, "share", "applications", APP_ID + ".desktop")],
            ["appstreamcli", "validate", "--pedantic", "--no-net",
             os.path.join(self.prefix, "share", "metainfo", APP_ID + ".metainfo.xml")],
            # The installed tree as a whole: metainfo, desktop entry and icons together.
            ["appstreamcli", "validate-tree", "--pedantic", "--no-net", self.prefix],
        ]
        for args in tools:
            with self.subTest(args[0] + " " + args[1]):
                result = subprocess.run(args, capture_output=True, timeout=harness.TIMEOUT)
                said = (result.stdout + result.stderr).decode()
                self.assertEqual(result.returncode, 0, said)
                if args[0] == "desktop-file-validate":
                    self.assertEqual(said, "")

    def test_manual_pages_read_right_in_any_locale(self):
        # The C locale has no Cyrillic: the button's label is spelt out there.
        labels = {"C": "\"tsvet\"", "C.UTF-8": "\u201c\u0446\u0432\u0435\u0442\u201d"}
        for locale, label in labels.items():
            for page in ("mixpaint.1.gz", "mixpaint-replay.1.gz"):
                with self.subTest(locale=locale, page=page):
                    env = dict(os.environ, LC_ALL=locale, MANWIDTH="80", MAN_KEEP_FORMATTING="")
                    env.pop("MANPAGER", None)
                    env.pop("PAGER", None)
                    result = subprocess.run(
                        ["man", "-l", "-P", "cat", self.installed("share", "man", "man1", page)],
                        env=env, capture_output=True, timeout=harness.TIMEOUT)
                    said = result.stdout.decode(errors="replace")
                    self.assertEqual((result.returncode, result.stderr.decode()), (0, ""))
                    self.assertNotIn('""', said)
                    if page == "mixpaint.1.gz":
                        self.assertIn("button labelled " + label, " ".join(said.split()))

    def test_manual_pages_are_clean(self):
        source = os.environ["MIXPAINT_SOURCE_DIR"]
        for page in ("mixpaint.1", "mixpaint-replay.1"):
            with self.subTest(page):
                result = subprocess.run(
                    ["mandoc", "-T", "lint", "-W", "style",
                     os.path.join(source, "data", "man", page)],
                    capture_output=True, timeout=harness.TIMEOUT)
                self.assertEqual((result.returncode, result.stdout + result.stderr), (0, b""))


if __name__ == "__main__":
    harness.require_tools("desktop-file-validate", "appstreamcli", "mandoc", "man")
    unittest.main(verbosity=2)
