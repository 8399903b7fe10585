#!/usr/bin/env python3
"""What recording a session costs: CPU per pointer move of mixpaint drawing
in its real window (under an X server of its own, Xvfb), with MIXPAINT_RECORD
set and unset, in interleaved rounds. Prints min/median/max of each and the
overhead of the medians and of the minima; asserts nothing.

Usage: record_bench.py MIXPAINT [--rounds N] [--motions N]
       [--cpus PROGRAM,SERVER]   (make bench RECORD_ARGS="...")
"""

import argparse
import math
import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "realwindow"))
import harness  # noqa: E402

CENTRE = (216, 264)  # Image1's centre, client pixels
RADIUS = 150
QUIET_S = 0.2


def cpu_ns(pid):
    """CPU time of every thread of the process so far."""
    tasks = "/proc/%d/task" % pid
    return sum(int(open(os.path.join(tasks, t, "schedstat")).read().split()[0])
               for t in os.listdir(tasks))


def settle(pid):
    """Until the process has used no CPU for QUIET_S."""
    last = cpu_ns(pid)
    while True:
        time.sleep(QUIET_S)
        now = cpu_ns(pid)
        if now == last:
            return now
        last = now


def one_round(mixpaint, motions, recorded, cpus):
    """CPU per move in µs, and the moves the recording holds (or None)."""
    with harness.Session() as s:
        path = os.path.join(s.tmp, "session.replay")
        s.start_program(mixpaint, env=dict(MIXPAINT_RECORD=path) if recorded else None)
        # The program and the X server each on a CPU of its own, the same in
        # every round: what other work on the machine does shows less.
        os.sched_setaffinity(s.program.pid, {cpus[0]})
        os.sched_setaffinity(s.processes[0].pid, {cpus[1]})
        cx, cy = s.to_screen(*CENTRE)
        s.xdotool("mousemove", "--sync", str(cx + RADIUS), str(cy), "mousedown", "1")
        pid = s.program.pid
        before = settle(pid)
        # About a thousand moves a second, as a quick hand's: a round of 200.
        commands = []
        for i in range(1, motions + 1):
            a = 2 * math.pi * i / 200
            commands += ["mousemove", str(cx + round(RADIUS * math.cos(a))),
                         str(cy + round(RADIUS * math.sin(a))), "sleep", "0.001"]
        s.xdotool(*commands)
        used = settle(pid) - before
        s.xdotool("mouseup", "1")
        moves = None
        if recorded:
            settle(pid)
            with open(path) as f:
                moves = sum(1 for line in f if line.startswith("move "))
        return used / motions / 1000, moves


def cell(values):
    return "%8.2f %8.2f %8.2f" % (min(values), statistics.median(values), max(values))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("mixpaint")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--motions", type=int, default=2000)
    parser.add_argument("--cpus", default=None,
                        help="PROGRAM,SERVER: the CPUs to hold them to (default: the last two)")
    args = parser.parse_args()
    usable = sorted(os.sched_getaffinity(0))
    cpus = [int(c) for c in args.cpus.split(",")] if args.cpus else usable[-2:]
    if len(cpus) == 1:
        cpus *= 2
    missing = harness.missing_tools("Xvfb", "xdotool", "xwininfo")
    if missing:
        sys.exit("record_bench.py needs " + ", ".join(missing))
    off, on, recorded_moves = [], [], []
    for _ in range(args.rounds):
        off.append(one_round(args.mixpaint, args.motions, False, cpus)[0])
        per_move, moves = one_round(args.mixpaint, args.motions, True, cpus)
        on.append(per_move)
        recorded_moves.append(moves)
    print("Recording's cost: CPU per move of a drag, µs (%d rounds of %d moves)" % (
        args.rounds, args.motions))
    print("%-22s %8s %8s %8s" % ("", "min", "median", "max"))
    print("%-22s %s" % ("MIXPAINT_RECORD unset", cell(off)))
    print("%-22s %s" % ("MIXPAINT_RECORD set", cell(on)))
    # The minima show least of what else the machine did meanwhile.
    print("overhead: %+.1f %% of the medians, %+.1f %% of the minima" % (
        100 * (statistics.median(on) / statistics.median(off) - 1),
        100 * (min(on) / min(off) - 1)))
    print("moves recorded per round: %s" % " ".join(str(m) for m in recorded_moves))


if __name__ == "__main__":
    main()
