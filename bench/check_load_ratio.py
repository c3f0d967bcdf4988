#!/usr/bin/env python3
"""Fails when a path the user takes, measured in rounds, took more CPU time than
its limit times that of its reference: a save or a SIMA write against its
commit of the same bytes (BM_SaveCommit, BM_SimaWriteCommit: the same bytes
committed as one group, with the journal and the folder syncs that keep a
cut-off save whole), a load or a SIMA read against its floor (the same bytes
read and split by a plain loop).

Every pair is held in CPU time, which other work on the machine moves little:
in real time the waits for the processor count. (A benchmark also reports a
single iteration alone when it took five times the minimum time in real time;
with twelve busy loops on the benchmarks' core a cold first run did, and a
sound SIMA write measured ten to thirty times its commit, in either time. Each
side runs once untimed first: TimeWarm, full_job.h.) A benchmark's CPU time is
that of its thread, with the system's time in its calls (a save runs in one
thread). A commit's CPU time is the work of its writes, syncs and renames: the
copy into the page cache, the blocks handed to the disk, the journal and the
folder. The wait for the disk is no CPU time and counts on neither side; the
work is the same on both sides of a write's pair, which writes the same bytes
with the same syncs, so that what a write's ratio holds is the making of its
text. That work for the disk takes more CPU time on a machine whose disk is
busy, so a write's ratio is at its highest on a quiet machine.

Each round is one run of a benchmark program, in which a path and its
reference run one just after the other; each round's ratio is printed and the
check holds the median of those ratios. A machine shared with other work
changes speed in phases of seconds: a path and its reference measured in one
round are measured in one phase, while the medians of the two sides taken
apart can come from different phases.

The goals, in real time, are measured by the benchmarks themselves: a write
within twice its commit, a read within three times its floor.

Usage: check_load_ratio.py ROUND.json...   (--benchmark_format=json, one file
a round of one program; a pair is measured in the rounds whose file holds both
of its sides)
"""
import json
import statistics
import sys

# Each path through the menus, its reference, and the most CPU time it may
# take as a multiple of its reference's: about one and a half times what the
# median of the rounds measures, so that a path half as slow again fails and a
# machine busy with other work does not. A save measures 2.5-2.9 and a SIMA
# write 3.4-4.1 on a machine whose disk is quiet (a commit's CPU time a third
# of its real time, their ratios in real time 1.5 and 1.7-2.0), 1.4-1.7 and
# 1.9-2.7 on one whose disk is busy; a load 2.4-3.0, and up to 3.1 with every
# core busy or twelve busy loops on the benchmarks' core (the path reaches for
# far more memory than its floor, which other work keeps out of the caches),
# and a SIMA read 2.4-2.9 with or without them.
LIMITS = [
    ("BM_SaveThroughMenu", "BM_SaveCommit", 4.25),
    ("BM_SimaWriteThroughMenu", "BM_SimaWriteCommit", 6.0),
    ("BM_LoadThroughMenu", "BM_LoadFloor", 4.5),
    ("BM_SimaReadThroughMenu", "BM_SimaReadFloor", 4.0),
]


def cpu_times(results):
    """Each benchmark's CPU time in one round: its one run, or the median of its
    repetitions where it was repeated."""
    found = {}
    for bench in results["benchmarks"]:
        if bench.get("run_type", "iteration") == "iteration":
            found.setdefault(bench.get("run_name", bench["name"]), bench["cpu_time"])
    for bench in results["benchmarks"]:
        if bench.get("run_type") == "aggregate" and bench.get("aggregate_name") == "median":
            found[bench["run_name"]] = bench["cpu_time"]
    return found


def main():
    rounds = []
    for path in sys.argv[1:]:
        with open(path) as f:
            rounds.append(json.load(f))
    failed = []
    for menu, reference, limit in LIMITS:
        ratios = []
        for r in rounds:
            measured = cpu_times(r)
            if menu in measured and reference in measured:
                ratios.append(measured[menu] / measured[reference])
        if not ratios:
            sys.exit(f"{menu} or {reference}: not in the results")
        ratio = statistics.median(ratios)
        each = " ".join(f"{x:.2f}" for x in ratios)
        print(f"{menu} against {reference} in CPU time: rounds {each}; median {ratio:.2f}, at most {limit}")
        if ratio > limit:
            failed.append(menu)
    if failed:
        sys.exit(f"slower than their limits against their references: {', '.join(failed)}")


if __name__ == "__main__":
    main()
