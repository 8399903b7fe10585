"""`make package` gives a Debian package a distribution would accept: named
mixpaint_<version>_<arch>.deb, with its dependencies computed from the shared
libraries it links, section graphics, stripped executables, the copyright
file, a compressed changelog and manual pages, every file owned by root,
hardened executables, and no error, warning or hardening tag from lintian. Made here with cpack into a scratch folder and
unpacked into a scratch root."""

import gzip
import os
import re
import shutil
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

import harness

VERSION = os.environ["MIXPAINT_VERSION"]
EXPECTED_FILES = [
    "usr/bin/mixpaint",
    "usr/bin/mixpaint-replay",
    "usr/share/applications/org.mixpaint.mixpaint.desktop",
    "usr/share/doc/mixpaint/changelog.gz",
    "usr/share/doc/mixpaint/copyright",
] + ["usr/share/icons/hicolor/%dx%d/apps/org.mixpaint.mixpaint.png" % (s, s)
     for s in (16, 22, 24, 32, 48, 64, 128, 256)] + [
    "usr/share/icons/hicolor/scalable/apps/org.mixpaint.mixpaint.svg",
    "usr/share/man/man1/mixpaint-replay.1.gz",
    "usr/share/man/man1/mixpaint.1.gz",
    "usr/share/metainfo/org.mixpaint.mixpaint.metainfo.xml",
]


def run(args, **options):
    return subprocess.run(args, capture_output=True, check=True, timeout=240,
                          **options).stdout.decode()


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="mixpaint-package-")
        build = os.environ["MIXPAINT_BUILD_DIR"]
        run([os.environ["CPACK_COMMAND"], "--config", os.path.join(build, "CPackConfig.cmake"),
             "-B", os.path.join(cls.tmp, "out")])
        arch = run(["dpkg", "--print-architecture"]).strip()
        cls.deb = os.path.join(cls.tmp, "out", "mixpaint_%s_%s.deb" % (VERSION, arch))
        cls.root = os.path.join(cls.tmp, "root")
        run(["dpkg-deb", "-x", cls.deb, cls.root])

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def field(self, name):
        return run(["dpkg-deb", "-f", self.deb, name]).strip()

    def test_control_fields(self):
        self.assertEqual(self.field("Package"), "mixpaint")
        self.assertEqual(self.field("Version"), VERSION)
        self.assertEqual(self.field("Section"), "graphics")
        depends = [d.split()[0] for d in self.field("Depends").split(", ")]
        for library in ("libc6", "libsdl2-2.0-0", "libfreetype6", "libfontconfig1",
                        "libpng16-16", "libstdc++6", "libx11-6"):
            self.assertIn(library, depends)
        self.assertRegex(self.field("Maintainer"), r"^[^<>]+ <[^@<>]+@[^@<>]+>$")

    def test_files_and_their_owners(self):
        found = sorted(os.path.relpath(os.path.join(folder, name), self.root)
                       for folder, _, names in os.walk(self.root) for name in names)
        self.assertEqual(found, sorted(EXPECTED_FILES))
        listing = run(["dpkg-deb", "-c", self.deb]).splitlines()
        self.assertTrue(listing)
        for line in listing:
            self.assertIn(" root/root ", line)

    def test_executables_are_stripped_and_start(self):
        for name in ("mixpaint", "mixpaint-replay"):
            with self.subTest(name):
                path = os.path.join(self.root, "usr", "bin", name)
                sections = run(["readelf", "-S", "-W", path])
                self.assertNotIn(".symtab", sections)
                self.assertNotIn(".comment", sections)
                self.assertEqual(run([path, "--version"]), "%s %s\n" % (name, VERSION))

    def test_documents(self):
        doc = os.path.join(self.root, "usr", "share", "doc", "mixpaint")
        with open(os.path.join(doc, "copyright")) as f:
            self.assertTrue(f.read().startswith(
                "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"))
        with gzip.open(os.path.join(doc, "changelog.gz"), "rt") as f:
            self.assertTrue(f.readline().startswith("mixpaint (%s) " % VERSION))
        for page in ("mixpaint", "mixpaint-replay"):
            with gzip.open(os.path.join(self.root, "usr", "share", "man", "man1",
                                        page + ".1.gz"), "rt") as f:
                self.assertIn('"mixpaint %s"' % VERSION, f.readline())

    def test_one_version_everywhere(self):
        info = ElementTree.parse(os.path.join(
            self.root, "usr", "share", "metainfo", "org.mixpaint.mixpaint.metainfo.xml"))
        self.assertEqual(info.find("releases/release").get("version"), VERSION)

    def test_executables_are_hardened(self):
        # What a distribution's build gives: position-independent, relocations
        # read-only after start and bound at once, fortified, stack-protected.
        # (lintian says nothing of most of it: Debian's compilers give PIE
        # and relro by default.)
        for name in ("mixpaint", "mixpaint-replay"):
            with self.subTest(name):
                path = os.path.join(self.root, "usr", "bin", name)
                self.assertIn("DYN (Position-Independent Executable file)",
                              run(["readelf", "-h", "-W", path]))
                self.assertIn("GNU_RELRO", run(["readelf", "-l", "-W", path]))
                self.assertRegex(run(["readelf", "-d", "-W", path]), r"FLAGS_1\).*\bNOW\b")
                # The stack protector's check, and the C library's checked
                # functions (those GCC calls: clang checks sizes inline).
                symbols = run(["readelf", "--dyn-syms", "-W", path])
                self.assertIn("__stack_chk_fail", symbols)
                if os.environ["MIXPAINT_CXX_COMPILER_ID"] == "GNU":
                    self.assertRegex(symbols, r"\b__(?!stack_)\w+_chk\b")

    @unittest.skipIf(shutil.which("lintian") is None, "lintian is not installed")
    def test_lintian_finds_no_error_warning_or_hardening_tag(self):
        result = subprocess.run(["lintian", "--tag-display-limit", "0", "--info", self.deb],
                                capture_output=True, timeout=240)
        said = (result.stdout + result.stderr).decode()
        findings = [line for line in said.splitlines()
                    if re.match(r"^[EW]: ", line) or re.match(r"^\w: \S+: hardening-", line)]
        self.assertEqual(findings, [], said)


if __name__ == "__main__":
    harness.require_tools("dpkg-deb", "readelf")
    unittest.main(verbosity=2)
