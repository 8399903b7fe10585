#!/usr/bin/env python3
"""A small mutation runner: builds one-line faults into the project's code,
one at a time, and runs the test suite against each, to find behaviour that
no test pins.

    scripts/mutate.py [--per N] [--jobs J] [--ctest-args "..."] FILE...

For each FILE it picks up to N places (spread over the file, the same ones on
every run) and makes one small change at each: a comparison turned or
negated, && and || swapped, a constant off by one, true and false swapped, a
call statement deleted. Each mutant is built incrementally in build/mutate
(the debug configuration with the tests) and the suite run against it; the
first failing test catches it. A mutant that does not compile is counted
apart. The file is always put back as it was.

Prints a line a mutant, `caught`, `MISSED` or `not built`, with the line and
the change, then the caught/missed figure. Takes minutes: not part of the
test suite.
"""

import argparse
import hashlib
import os
import pathlib
import re
import subprocess
import sys
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
BUILD = ROOT / "build" / "mutate"

# (pattern, replacement, what): binary operators are written with a space on
# each side in this code base, which tells them from template brackets.
OPERATORS = [
    (r" <= ", " < ", "<= to <"),
    (r" < ", " <= ", "< to <="),
    (r" >= ", " > ", ">= to >"),
    (r" > ", " >= ", "> to >="),
    (r" == ", " != ", "== to !="),
    (r" != ", " == ", "!= to =="),
    (r" && ", " || ", "&& to ||"),
    (r" \|\| ", " && ", "|| to &&"),
    (r" \+ 1\b", " + 2", "+ 1 to + 2"),
    (r" - 1\b", " - 2", "- 1 to - 2"),
    (r"\breturn true;", "return false;", "true to false"),
    (r"\breturn false;", "return true;", "false to true"),
    (r"\bif \(!", "if (", "condition negated"),
]
# A statement that is a single call, which can be deleted and still compile.
CALL_STATEMENT = re.compile(r"^(\s*)[A-Za-z_][\w:.>-]*\((.*)\);\s*$")


def code_part(line):
    """The line with string literals blanked and a trailing // comment cut,
    every offset kept, so that a match in it is a place in the line."""
    line = re.sub(r'"(?:\\.|[^"\\])*"', lambda m: '"' + " " * (len(m.group(0)) - 2) + '"', line)
    return line.split("//", 1)[0]


def candidates(lines):
    """Every (line index, new line, what) single change the file allows."""
    found = []
    for index, line in enumerate(lines):
        stripped = line.strip()
        if not stripped or stripped.startswith(("//", "#", "*", "/*")):
            continue
        code = code_part(line)
        for pattern, replacement, what in OPERATORS:
            for match in re.finditer(pattern, code):
                mutated = line[:match.start()] + replacement + line[match.end():]
                found.append((index, mutated, what))
        call = CALL_STATEMENT.match(code)
        if call and not stripped.startswith(("return", "throw", "case", "default")):
            found.append((index, call.group(1) + ";  // deleted\n", "statement deleted"))
    return found


def pick(path, found, per):
    """Up to `per` mutants spread over the file, the same on every run."""
    if len(found) <= per:
        return found
    seed = int(hashlib.sha256(str(path).encode()).hexdigest(), 16)
    step = len(found) / per
    offset = (seed % 1000) / 1000 * step
    return [found[int(offset + i * step)] for i in range(per)]


def run(command, timeout=None):
    return subprocess.run(command, cwd=ROOT, capture_output=True, text=True, timeout=timeout)


def configure(jobs):
    if not (BUILD / "build.ninja").exists():
        result = run(["cmake", "-S", ".", "-B", str(BUILD), "-G", "Ninja",
                      "-DCMAKE_BUILD_TYPE=Debug", "-DBUILD_TESTING=ON"])
        if result.returncode != 0:
            sys.exit("configuring build/mutate failed:\n" + result.stdout + result.stderr)
    result = run(["cmake", "--build", str(BUILD), "-j", str(jobs)])
    if result.returncode != 0:
        sys.exit("the unmutated code does not build:\n" + result.stdout[-4000:])


def first_failure(output):
    match = re.search(r"^\s*\d+ - (\S+) \(Failed|Timeout|SEGFAULT|Subprocess", output, re.M)
    if match:
        return match.group(1)
    match = re.search(r"Test\s+#\d+: (\S+) \.+\*+(?:Failed|Timeout|Exception)", output)
    return match.group(1) if match else "a test"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("files", nargs="+", help="source files to mutate")
    parser.add_argument("--per", type=int, default=5, help="mutants per file (default 5)")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--ctest-args", default="",
                        help="more ctest options, e.g. \"-LE realwindow\" to leave out the real-window tests")
    parser.add_argument("--timeout", type=int, default=900, help="seconds a suite run may take")
    args = parser.parse_args()

    configure(args.jobs)
    caught = missed = unbuilt = 0
    started = time.monotonic()
    for name in args.files:
        path = (ROOT / name).resolve()
        if not path.is_file():
            sys.exit("%s: no such file" % name)
        original = path.read_text()
        lines = original.splitlines(keepends=True)
        rel = path.relative_to(ROOT)
        for index, mutated, what in pick(rel, candidates(lines), args.per):
            where = "%s:%d" % (rel, index + 1)
            changed = lines[:index] + [mutated if mutated.endswith("\n") else mutated + "\n"] + lines[index + 1:]
            try:
                path.write_text("".join(changed))
                build = run(["cmake", "--build", str(BUILD), "-j", str(args.jobs)])
                if build.returncode != 0:
                    unbuilt += 1
                    print("not built  %s  %s" % (where, what), flush=True)
                    continue
                command = ["ctest", "--test-dir", str(BUILD), "-j", str(args.jobs),
                           "--stop-on-failure", "--timeout", "120"] + args.ctest_args.split()
                try:
                    suite = run(command, timeout=args.timeout)
                    failed, output = suite.returncode != 0, suite.stdout
                except subprocess.TimeoutExpired:
                    failed, output = True, "the suite timed out"
                if failed:
                    caught += 1
                    print("caught     %s  %s  by %s" % (where, what, first_failure(output)), flush=True)
                else:
                    missed += 1
                    print("MISSED     %s  %s: %s" % (where, what, mutated.strip()), flush=True)
            finally:
                path.write_text(original)
    configure(args.jobs)  # leave the build as the code is
    total = caught + missed
    print("\n%d caught, %d missed (%s), %d not built, in %.0f s" % (
        caught, missed, "%.0f %% caught" % (100 * caught / total) if total else "none run",
        unbuilt, time.monotonic() - started))
    return 0


if __name__ == "__main__":
    sys.exit(main())
