#!/usr/bin/env python3
"""The real-window benchmark: mixpaint beside the floors of its stack, a bare
window on SDL's software surface and a bare Xlib one (bench/floor/), each
under an X server of its own (Xvfb), in interleaved rounds; the Xlib one also
once more with the locale's input method opened, as a host of the program's
own without SDL would need it.

Per round, STARTS starts of each program, taking turns, with the session bus
as this machine has it and with a session bus that does not exist: the time
to the first presented frame, the CPU of the start, RSS and PSS after it and
the processes the program leaves behind. Then one session of use each: a
fill of the whole surface (click to presented), a drag of MOTIONS moves at
1000 a second at pen 1 and pen 50 (CPU per move of the program and of the X
server; system calls per move, counted in a drag of their own) and the
wake-ups of IDLE seconds once the caret has stopped. Prints a table of
min/median/max and the ratio of the medians to the SDL floor's (and to
another build's, with --baseline); asserts nothing.

Usage: realwindow_bench.py MIXPAINT FLOOR_SDL FLOOR_XLIB [--rounds N]
       [--starts N] [--motions N] [--idle SECONDS] [--cpus PROGRAM,SERVER]
       [--baseline ANOTHER_MIXPAINT]
       (make bench REALWINDOW_ARGS="...")
"""

import argparse
import ctypes
import ctypes.util
import math
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "realwindow"))
import harness  # noqa: E402

# Where the program's client area lands under a bare X server (the designed
# place plus the default frame), and the floors' windows with it.
CLIENT = (200, 171)
FACE = (240, 240, 240)     # the window's background: clBtnFace
FACE_AT = (5, 5)           # client pixels showing it in the first frame
FILL_AT = (300, 400)       # inside Image1
DRAG_CENTRE = (248, 308)   # Image1's centre
DRAG_RADIUS = 150
CARET_STOPS_S = 5.0        # after the last input
QUIET_S = 0.1              # no CPU used for this long: the program is done
MARK = "MIXPAINT_BENCH_RUN"
# The bare Xlib window that also opens the locale's input method, as a host
# of the program's own would have to.
XLIB_IM = "Xlib floor + input method"


# --- the X side: input through XTest, pixels read back from the screen --------

class XDriver:
    def __init__(self, display_name):
        self.x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        self.xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
        x = self.x
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        x.XStringToKeysym.restype = ctypes.c_ulong
        x.XStringToKeysym.argtypes = [ctypes.c_char_p]
        x.XKeysymToKeycode.restype = ctypes.c_ubyte
        x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x.XGetImage.restype = ctypes.POINTER(XImage)
        x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x.XGetSubImage.restype = ctypes.POINTER(XImage)
        x.XGetSubImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                   ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int,
                                   ctypes.POINTER(XImage), ctypes.c_int, ctypes.c_int]
        for name in ("XTestFakeMotionEvent",):
            getattr(self.xtst, name).argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                                 ctypes.c_int, ctypes.c_ulong]
        for name in ("XTestFakeButtonEvent", "XTestFakeKeyEvent"):
            getattr(self.xtst, name).argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                 ctypes.c_ulong]
        self.display = x.XOpenDisplay(display_name.encode())
        if not self.display:
            raise RuntimeError("cannot open " + display_name)
        self.root = x.XDefaultRootWindow(self.display)
        self.image = x.XGetImage(self.display, self.root, 0, 0, 1, 1, 0xFFFFFFFF, 2)  # ZPixmap

    def close(self):
        self.x.XCloseDisplay(self.display)

    def pixel(self, x, y):
        self.x.XGetSubImage(self.display, self.root, x, y, 1, 1, 0xFFFFFFFF, 2, self.image, 0, 0)
        value = ctypes.cast(self.image.contents.data, ctypes.POINTER(ctypes.c_uint32))[0]
        return (value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF

    def move(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        self.x.XFlush(self.display)

    def button(self, number, press):
        self.xtst.XTestFakeButtonEvent(self.display, number, 1 if press else 0, 0)
        self.x.XFlush(self.display)

    def type_text(self, text):
        for ch in text:
            code = self.x.XKeysymToKeycode(self.display, self.x.XStringToKeysym(ch.encode()))
            self.xtst.XTestFakeKeyEvent(self.display, code, 1, 0)
            self.xtst.XTestFakeKeyEvent(self.display, code, 0, 0)
        self.x.XSync(self.display, 0)


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p)]


# --- what /proc says about a process -------------------------------------------

def cpu_ns(pid):
    """CPU time of the process's threads so far, in nanoseconds."""
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/schedstat" % (pid, task)) as f:
                total += int(f.read().split()[0])
        except OSError:
            continue
    return total


def memory_kib(pid):
    found = {}
    with open("/proc/%d/smaps_rollup" % pid) as f:
        for line in f:
            parts = line.split()
            if parts[0] in ("Rss:", "Pss:"):
                found[parts[0][:-1]] = int(parts[1])
    return found["Rss"], found["Pss"]


def context_switches(pid):
    total = 0
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                total += int(line.split()[1])
    return total


def marked_processes(mark):
    """Processes carrying `mark` in their environment: the program and all it started."""
    needle = ("%s=%s" % (MARK, mark)).encode()
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/environ" % pid, "rb") as f:
                if needle in f.read().split(b"\0"):
                    found.append(int(pid))
        except OSError:
            continue
    return found


def wait_quiet(pid, timeout=10.0):
    """Waits until the process has used no CPU for QUIET_S."""
    deadline = time.monotonic() + timeout
    last = cpu_ns(pid)
    while time.monotonic() < deadline:
        time.sleep(QUIET_S)
        now = cpu_ns(pid)
        if now == last:
            return
        last = now


def sleep_until(t):
    while True:
        left = t - time.perf_counter()
        if left <= 0:
            return
        time.sleep(min(left, 0.0005) if left < 0.002 else left - 0.001)


# --- system calls over a stretch of time ------------------------------------------

READS = ("recvmsg", "recvfrom", "read", "readv")
POLLS = ("poll", "ppoll", "select", "pselect6", "epoll_wait", "epoll_pwait")
WRITES = ("writev", "write", "sendmsg", "sendto")


def perf_syscalls_work():
    if shutil.which("perf") is None:
        return False
    result = subprocess.run(["perf", "stat", "-e", "syscalls:sys_enter_poll", "true"],
                            capture_output=True)
    return result.returncode == 0


class SyscallCounter:
    """perf's syscall tracepoints where they work (no slowdown), else strace -c."""

    def __init__(self, pid, tmp, use_perf):
        self.out = os.path.join(tmp, "syscalls.txt")
        self.use_perf = use_perf
        if use_perf:
            events = ",".join("syscalls:sys_enter_" + n for n in READS + POLLS + WRITES)
            events += ",raw_syscalls:sys_enter"
            args = ["perf", "stat", "-x", ",", "-o", self.out, "-e", events, "-p", str(pid)]
        else:
            args = ["strace", "-c", "-f", "-o", self.out, "-p", str(pid)]
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        time.sleep(0.5)  # attached

    def stop(self):
        self.process.send_signal(signal.SIGINT)
        self.process.wait(timeout=30)
        counts = {}
        with open(self.out) as f:
            for line in f:
                if self.use_perf:
                    parts = line.strip().split(",")
                    if len(parts) > 2 and parts[0].isdigit():
                        name = parts[2].split(":")[-1].replace("sys_enter_", "")
                        counts["all" if name == "sys_enter" else name] = int(parts[0])
                else:
                    parts = line.split()
                    if len(parts) >= 5 and parts[3].isdigit():
                        counts[parts[-1]] = int(parts[3])
                    elif len(parts) >= 4 and parts[-1] != "total" and parts[2].isdigit():
                        counts[parts[-1]] = int(parts[2])
        if "all" not in counts:
            counts["all"] = sum(counts.values())
        return {"reads": sum(counts.get(n, 0) for n in READS),
                "polls": sum(counts.get(n, 0) for n in POLLS),
                "writes": sum(counts.get(n, 0) for n in WRITES),
                "all": counts["all"]}


# --- one program in one X server ----------------------------------------------------

class Run:
    started = 0

    def __init__(self, name, command, env_extra, cpus):
        self.name = name
        Run.started += 1
        self.mark = "%d-%d" % (os.getpid(), Run.started)
        self.session = harness.Session()
        self.xvfb = self.session.processes[0].pid
        if cpus:
            os.sched_setaffinity(self.xvfb, {cpus[1]})
        env = dict(self.session.env)
        env.update(env_extra)
        env[MARK] = self.mark
        self.x = XDriver(self.session.display)
        self.log = open(os.path.join(self.session.tmp, name + ".log"), "w")
        before = self.x.pixel(*screen(FACE_AT))
        if before == FACE:
            raise RuntimeError("the screen shows the window's colour before the start")
        affinity = (lambda: os.sched_setaffinity(0, {cpus[0]})) if cpus else None
        t0 = time.perf_counter()
        self.process = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL,
                                        stdout=self.log, stderr=subprocess.STDOUT,
                                        preexec_fn=affinity)
        self.pid = self.process.pid
        self.wait_pixel(FACE_AT, FACE, "the first frame")
        self.drawn_ms = (time.perf_counter() - t0) * 1000
        wait_quiet(self.pid)
        self.start_cpu_ms = cpu_ns(self.pid) / 1e6
        self.rss, self.pss = memory_kib(self.pid)
        self.last_input = time.monotonic()

    def wait_pixel(self, at, colour, what, timeout=30.0):
        deadline = time.perf_counter() + timeout
        where = screen(at)
        while self.x.pixel(*where) != colour:
            if self.process.poll() is not None:
                raise RuntimeError("%s ended (%d) before %s" % (self.name, self.process.returncode,
                                                               what))
            if time.perf_counter() > deadline:
                raise RuntimeError("%s: timed out waiting for %s" % (self.name, what))
            time.sleep(0.0002)

    def fill_ms(self):
        self.x.move(*screen(FILL_AT))
        wait_quiet(self.pid)
        t0 = time.perf_counter()
        self.x.button(3, True)
        self.wait_pixel(FILL_AT, (0, 0, 0), "the fill")
        took = (time.perf_counter() - t0) * 1000
        self.x.button(3, False)
        self.last_input = time.monotonic()
        return took

    def drag(self, motions, counter=None):
        """CPU per move of the program and the X server, in µs; system calls per move."""
        cx, cy = screen(DRAG_CENTRE)
        points = [(cx + round(DRAG_RADIUS * math.cos(2 * math.pi * i / 200)),
                   cy + round(DRAG_RADIUS * math.sin(2 * math.pi * i / 200)))
                  for i in range(motions + 1)]
        self.x.move(*points[0])
        self.x.button(1, True)
        wait_quiet(self.pid)
        counting = SyscallCounter(self.pid, self.session.tmp, counter) if counter is not None \
            else None
        program0, server0 = cpu_ns(self.pid), cpu_ns(self.xvfb)
        start = time.perf_counter()
        for i, (x, y) in enumerate(points[1:]):
            sleep_until(start + i * 0.001)
            self.x.move(x, y)
        self.x.x.XSync(self.x.display, 0)
        wait_quiet(self.pid)
        program, server = cpu_ns(self.pid) - program0, cpu_ns(self.xvfb) - server0
        calls = counting.stop() if counting else None
        self.x.button(1, False)
        wait_quiet(self.pid)
        self.last_input = time.monotonic()
        per_call = {k: v / motions for k, v in calls.items()} if calls else None
        return program / motions / 1000, server / motions / 1000, per_call

    def last_move_ms(self):
        """A short drag at 1000 moves a second on the white surface: from its
        last move sent to the line's end on the screen, in ms."""
        start = (DRAG_CENTRE[0] - 100, DRAG_CENTRE[1] + 60)
        end = (start[0] + 100, start[1])
        self.x.move(*screen(start))
        self.x.button(1, True)
        wait_quiet(self.pid)
        t0 = time.perf_counter()
        steps = 20
        for i in range(1, steps + 1):
            sleep_until(t0 + i * 0.001)
            self.x.move(*screen((start[0] + (end[0] - start[0]) * i // steps, start[1])))
        sent = time.perf_counter()
        # A line leaves out its own last pixel; the one before it is the last
        # segment's too.
        self.wait_pixel((end[0] - 2, end[1]), (0, 0, 0), "the drag's last move")
        took = (time.perf_counter() - sent) * 1000
        self.x.button(1, False)
        wait_quiet(self.pid)
        self.last_input = time.monotonic()
        return took

    def type_text(self, text):
        self.x.type_text(text)
        wait_quiet(self.pid)
        self.last_input = time.monotonic()

    def idle_wakeups(self, seconds):
        time.sleep(max(0.0, self.last_input + CARET_STOPS_S + 0.5 - time.monotonic()))
        before = context_switches(self.pid)
        time.sleep(seconds)
        return (context_switches(self.pid) - before) * 10.0 / seconds

    def close(self):
        """Ends the program; returns how many processes it left behind (and ends them)."""
        self.process.send_signal(signal.SIGTERM)
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.x.close()
        deadline = time.monotonic() + 1.0
        left = marked_processes(self.mark)
        while left and time.monotonic() < deadline:
            time.sleep(0.05)
            left = marked_processes(self.mark)
        for pid in left:
            try:
                os.kill(pid, signal.SIGTERM)
            except OSError:
                pass
        self.log.close()
        self.session.close()
        return len(left)


def screen(at):
    return CLIENT[0] + at[0], CLIENT[1] + at[1]


# --- the rounds and the table --------------------------------------------------------

ROWS = [
    # key, label, unit, which programs
    ("drawn", "window drawn, machine's bus", "ms"),
    ("cpu", "start-up CPU, machine's bus", "ms"),
    ("rss", "RSS after start, machine's bus", "MiB"),
    ("pss", "PSS after start, machine's bus", "MiB"),
    ("left", "processes left behind, machine's bus", ""),
    ("drawn_nobus", "window drawn, no session bus", "ms"),
    ("cpu_nobus", "start-up CPU, no session bus", "ms"),
    ("rss_nobus", "RSS after start, no session bus", "MiB"),
    ("pss_nobus", "PSS after start, no session bus", "MiB"),
    ("left_nobus", "processes left behind, no session bus", ""),
    ("idle", "idle wake-ups / 10 s", ""),
    ("fill", "fill, click to presented", "ms"),
    ("last_move", "drag's last move to the screen", "ms"),
    ("drag1", "CPU per move, pen 1", "µs"),
    ("drag1_x", "X server CPU per move, pen 1", "µs"),
    ("drag50", "CPU per move, pen 50", "µs"),
    ("drag50_x", "X server CPU per move, pen 50", "µs"),
    ("calls_reads", "socket reads per move", ""),
    ("calls_polls", "polls per move", ""),
    ("calls_writes", "socket writes per move", ""),
    ("calls_all", "system calls per move", ""),
]


def adder(results, name):
    def add(key, value):
        results.setdefault(name, {}).setdefault(key, []).append(value)
    return add


def measure_start(name, command, cpus, env, mode, results):
    """One start: to the first frame, its CPU and memory, what it leaves behind."""
    add = adder(results, name)
    suffix = "" if mode == "machine" else "_nobus"
    run = Run(name, command, env[mode], cpus)
    try:
        add("drawn" + suffix, run.drawn_ms)
        add("cpu" + suffix, run.start_cpu_ms)
        add("rss" + suffix, run.rss / 1024)
        add("pss" + suffix, run.pss / 1024)
    finally:
        add("left" + suffix, run.close())


def measure_use(name, command, args, cpus, env, results):
    """One session of use: a fill, drags at pen 1 and 50, then idle."""
    add = adder(results, name)
    run = Run(name, command, env["machine"], cpus)
    try:
        if name in ("mixpaint", "baseline"):
            # First, on the white surface the fill then paints over.
            add("last_move", run.last_move_ms())
        if not name.startswith("Xlib floor"):
            add("fill", run.fill_ms())
            cpu, server, _ = run.drag(args.motions)
            add("drag1", cpu)
            add("drag1_x", server)
            if args.perf or shutil.which("strace"):
                _, _, calls = run.drag(args.motions, args.perf)
                for k, v in calls.items():
                    add("calls_" + k, v)
            if name in ("mixpaint", "baseline"):
                run.type_text("50")
                cpu, server, _ = run.drag(args.motions)
                add("drag50", cpu)
                add("drag50_x", server)
        if args.idle > 0 and name != XLIB_IM:
            add("idle", run.idle_wakeups(args.idle))
    finally:
        run.close()


def cell(values):
    if not values:
        return "—"
    fmt = "%.2f" if max(abs(v) for v in values) < 10 else "%.1f"
    if len(values) == 1:
        return fmt % values[0]
    return "%s / %s / %s" % (fmt % min(values), fmt % statistics.median(values),
                             fmt % max(values))


def ratio(results, key, over):
    mine = results.get("mixpaint", {}).get(key)
    if over == "SDL floor" and key.startswith("drag50"):
        key = key.replace("50", "1")  # the floor has no pen
    other = results.get(over, {}).get(key)
    if not mine or not other or statistics.median(other) <= 0:
        return "—"
    return "%.2f×" % (statistics.median(mine) / statistics.median(other))


def print_table(results, programs):
    ratios = [p for p in ("SDL floor", "baseline") if p in programs]
    print("| figure | " + " | ".join("%s min / median / max" % p for p in programs) + " | " +
          " | ".join("mixpaint ÷ %s" % p for p in ratios) + " |")
    print("|---" * (len(programs) + len(ratios) + 1) + "|")
    for key, label, unit in ROWS:
        cells = [cell(results.get(p, {}).get(key, [])) for p in programs]
        if all(c == "—" for c in cells):
            continue
        print("| %s%s | %s | %s |" % (label, " (%s)" % unit if unit else "", " | ".join(cells),
                                      " | ".join(ratio(results, key, p) for p in ratios)))


def machine_line():
    model = "unknown processor"
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    return "%s, %d cores, load average %s" % (model, os.cpu_count(),
                                              " ".join(open("/proc/loadavg").read().split()[:3]))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("mixpaint")
    parser.add_argument("floor_sdl")
    parser.add_argument("floor_xlib")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--starts", type=int, default=3, help="starts of each kind per round")
    parser.add_argument("--motions", type=int, default=2000)
    parser.add_argument("--idle", type=float, default=10.0, help="seconds; 0 leaves it out")
    parser.add_argument("--baseline", help="another build of mixpaint to measure beside it")
    parser.add_argument("--cpus", help="PROGRAM,SERVER: the cores the program and Xvfb run on")
    args = parser.parse_args()
    missing = harness.missing_tools("Xvfb", "xdotool")
    if missing:
        print("skipped: not installed: " + " ".join(missing))
        return 0
    cpus = [int(c) for c in args.cpus.split(",")] if args.cpus else None
    args.perf = perf_syscalls_work()
    programs = [("mixpaint", [args.mixpaint]), ("SDL floor", [args.floor_sdl]),
                ("Xlib floor", [args.floor_xlib]), (XLIB_IM, [args.floor_xlib, "--input-method"])]
    if args.baseline:
        programs.insert(1, ("baseline", [args.baseline]))
    tmp = tempfile.mkdtemp(prefix="mixpaint-bench-")
    # Caches of the benchmark's own (the program keeps its font matches).
    cache = {"XDG_CACHE_HOME": os.path.join(tmp, "cache")}
    env = {"machine": cache,
           "no bus": dict(cache, DBUS_SESSION_BUS_ADDRESS="unix:path=" +
                          os.path.join(tmp, "no-such-bus"))}
    print("machine: " + machine_line())
    counter = ("perf" if args.perf else "strace" if shutil.which("strace")
               else "nothing (neither perf nor strace works)")
    print("session bus: %s; system calls counted by %s" % (
        os.environ.get("DBUS_SESSION_BUS_ADDRESS") or "none set", counter))
    results = {}
    try:
        # One start of each first, unmeasured: every later start finds the
        # files it reads in memory and the caches it keeps filled, as a
        # user's starts after the first do.
        for name, command in programs:
            Run(name, command, env["machine"], cpus).close()
        for r in range(args.rounds):
            # Starts side by side, the programs taking turns, so that what
            # the machine does meanwhile falls on each alike.
            for _ in range(args.starts):
                for mode in ("machine", "no bus"):
                    for name, command in programs:
                        measure_start(name, command, cpus, env, mode, results)
            for name, command in programs:
                measure_use(name, command, args, cpus, env, results)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    print("after the run: load average " + " ".join(open("/proc/loadavg").read().split()[:3]))
    print("%d rounds of %d starts of each kind and one session of use; %d moves per drag, "
          "idle over %g s" % (args.rounds, args.starts, args.motions, args.idle))
    print()
    print_table(results, [p for p, _ in programs])
    return 0


if __name__ == "__main__":
    sys.exit(main())
