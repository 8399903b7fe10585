"""The two executables' command lines as users and packagers' tools use them:
--help and --version answer without a display and open no window, mixpaint
names any other argument it ignores and starts as usual, and mixpaint-replay
rejects what it does not know with exit status 2."""

import ctypes
import os
import subprocess
import tempfile
import unittest

import harness

VERSION = os.environ["MIXPAINT_VERSION"]


def run(args, display=None):
    """Runs with no display at all (or `display`), so a window cannot open."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "MIXPAINT_HOST")}
    if display is not None:
        env["DISPLAY"] = display
    return subprocess.run(args, env=env, capture_output=True, timeout=harness.TIMEOUT,
                          stdin=subprocess.DEVNULL)


def run_without_arguments(path):
    """Starts `path` with an empty argument vector, not even its own name (as
    execve allows), with no display; returns its exit status and stderr."""
    libc = ctypes.CDLL(None, use_errno=True)
    env = [("%s=%s" % kv).encode() for kv in os.environ.items()
           if kv[0] not in ("DISPLAY", "WAYLAND_DISPLAY", "MIXPAINT_HOST")]
    envp = (ctypes.c_char_p * (len(env) + 1))(*env, None)
    argv = (ctypes.c_char_p * 1)(None)
    read_end, write_end = os.pipe()
    actions = ctypes.create_string_buffer(256)  # posix_spawn_file_actions_t
    libc.posix_spawn_file_actions_init(actions)
    libc.posix_spawn_file_actions_adddup2(actions, write_end, 2)
    pid = ctypes.c_int()
    error = libc.posix_spawn(ctypes.byref(pid), path.encode(), actions, None, argv, envp)
    libc.posix_spawn_file_actions_destroy(actions)
    os.close(write_end)
    if error != 0:
        os.close(read_end)
        raise OSError(error, "posix_spawn failed")
    with os.fdopen(read_end, "rb") as f:
        said = f.read()
    _, status = os.waitpid(pid.value, 0)
    return os.waitstatus_to_exitcode(status), said


class CommandLine(unittest.TestCase):
    def setUp(self):
        self.mixpaint = os.environ["MIXPAINT"]
        self.replay = os.environ["MIXPAINT_REPLAY"]

    def test_help_and_version_need_no_display(self):
        for tool, name in ((self.mixpaint, "mixpaint"), (self.replay, "mixpaint-replay")):
            with self.subTest(name):
                result = run([tool, "--version"])
                self.assertEqual((result.returncode, result.stdout, result.stderr),
                                 (0, ("%s %s\n" % (name, VERSION)).encode(), b""))
                result = run([tool, "--help"])
                self.assertEqual((result.returncode, result.stderr), (0, b""))
                self.assertTrue(result.stdout.startswith(b"Usage: " + name.encode()))
        # The replay tool's help lists every script command.
        for command in (b"drag X1 Y1 X2 Y2 [STEPS]", b"save surface|window FILE", b"close"):
            self.assertIn(b"  " + command + b"\n", run([self.replay, "--help"]).stdout)
        self.assertIn(b"MIXPAINT_HOST", run([self.mixpaint, "--help"]).stdout)
        # A recording holds what the user typed: the help says so where it names it.
        recording = run([self.mixpaint, "--help"]).stdout.split(b"MIXPAINT_RECORD", 1)[1]
        self.assertIn(b"everything typed and pasted", b" ".join(recording.split()))

    def test_mixpaint_names_what_it_ignores_then_starts(self):
        cases = [
            (["picture.png"], "'picture.png'"),
            (["-x", "two words"], "'-x' 'two words'"),
            (["bell\x07"], "'bell\\x07'"),  # a control character is not sent to the terminal
        ]
        for args, shown in cases:
            with self.subTest(args):
                # With no display the start then fails as it does without arguments.
                result = run([self.mixpaint] + args)
                self.assertEqual(result.returncode, 1)
                lines = result.stderr.decode().splitlines()
                self.assertEqual(lines[0], "mixpaint: ignoring %s: mixpaint opens no files and "
                                 "takes no options but --help and --version" % shown)
                self.assertEqual(len(lines), 2, lines)
                self.assertIn("display", lines[1])

    def test_an_empty_argument_vector_is_no_crash(self):
        status, said = run_without_arguments(self.mixpaint)
        self.assertEqual(status, 1)  # no display, as with a name
        self.assertTrue(said.startswith(b"mixpaint: "), said)
        status, said = run_without_arguments(self.replay)
        self.assertEqual(status, 2)
        self.assertTrue(said.startswith(b"mixpaint-replay: missing SCRIPT"), said)

    def test_replay_rejects_a_wrong_command_line(self):
        try_help = "Try 'mixpaint-replay --help' for more information.\n"
        cases = [
            (["--frob"], "mixpaint-replay: unrecognized option '--frob'\n"),
            (["-v", "script"], "mixpaint-replay: unrecognized option '-v'\n"),
            ([], "mixpaint-replay: missing SCRIPT\n"),
            (["a", "b"], "mixpaint-replay: one SCRIPT only, got also 'b'\n"),
        ]
        for args, said in cases:
            with self.subTest(args):
                result = run([self.replay] + args)
                self.assertEqual((result.returncode, result.stdout, result.stderr.decode()),
                                 (2, b"", said + try_help))

    def test_replay_takes_a_script_that_looks_like_an_option_after_dashes(self):
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "-s.replay"), "w") as f:
                f.write("count #FFFFFF\n")
            result = subprocess.run([self.replay, "--", "-s.replay"], cwd=folder,
                                    capture_output=True, timeout=harness.TIMEOUT)
        self.assertEqual((result.returncode, result.stdout), (0, b"count #FFFFFF 0\n"))


if __name__ == "__main__":
    unittest.main(verbosity=2)
