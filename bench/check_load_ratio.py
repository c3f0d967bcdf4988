#!/usr/bin/env python3
"""Fails when a path the user takes, measured in rounds, took more time than
its limit times that of its reference: a save or a SIMA write against its
commit of the same bytes (BM_SaveCommit, BM_SimaWriteCommit: the same bytes
committed as one group, with the journal and the folder syncs that keep a
cut-off save whole), a load or a SIMA read against its floor (the same bytes
read and split by a plain loop).

Each round is one run of a benchmark program, in which a path and its
reference run one just after the other; the ratio of each round is taken and
the check holds the median of those ratios. A machine shared with other work
changes speed in phases of seconds: a path and its reference measured in one
round are measured in one phase, while the medians of the two sides taken
apart can come from different phases (a slow phase that fell on most rounds of
one side made a read measure 4.0 where every single round measured 2.4-2.5).

A read is held in CPU time: the waits for the processor move its real time by
more than the paths differ. A write is held in real time: most of its commit
is the wait for its syncs, which CPU time does not see (on a quiet machine the
commit's CPU time is a third of its real time, so that in CPU time the same
save measures 2.5 times its commit, and 1.6 in real time), and the wait is
what the surveyor sits through; both sides of the pair wait for the same
syncs.

Usage: check_load_ratio.py ROUND.json...   (--benchmark_format=json, one file
a round of one program; a pair is measured in the rounds whose file holds both
of its sides)
"""
import json
import statistics
import sys

# Each path through the menus, its reference, the time it is held in, and the
# most of that time it may take as a multiple of its reference's.
# The goal is twice the commit for a write and two and a half times the floor
# for a read; on a quiet machine the rounds measure 1.4-1.7 (save), 1.7-2.1
# (SIMA write), 2.1-2.3 (load) and 2.2-2.5 (SIMA read), so each limit stands
# above its goal by what a loaded machine moves them, and only a slower path
# fails here.
PAIRS = [
    ("BM_SaveThroughMenu", "BM_SaveCommit", "real_time", 2.5),
    ("BM_SimaWriteThroughMenu", "BM_SimaWriteCommit", "real_time", 2.5),
    ("BM_LoadThroughMenu", "BM_LoadFloor", "cpu_time", 3.0),
    ("BM_SimaReadThroughMenu", "BM_SimaReadFloor", "cpu_time", 3.0),
]
WORDS = {"real_time": "real", "cpu_time": "CPU"}


def times(results, measure):
    """Each benchmark's time in one round: its one run, or the median of its
    repetitions where it was repeated."""
    found = {}
    for bench in results["benchmarks"]:
        if bench.get("run_type", "iteration") == "iteration":
            found.setdefault(bench.get("run_name", bench["name"]), bench[measure])
    for bench in results["benchmarks"]:
        if bench.get("run_type") == "aggregate" and bench.get("aggregate_name") == "median":
            found[bench["run_name"]] = bench[measure]
    return found


def main():
    rounds = []
    for path in sys.argv[1:]:
        with open(path) as f:
            rounds.append(json.load(f))
    failed = []
    for menu, reference, measure, limit in PAIRS:
        ratios = []
        for r in rounds:
            measured = times(r, measure)
            if menu in measured and reference in measured:
                ratios.append(measured[menu] / measured[reference])
        if not ratios:
            sys.exit(f"{menu} or {reference}: not in the results")
        ratio = statistics.median(ratios)
        each = " ".join(f"{x:.2f}" for x in sorted(ratios))
        print(f"{menu} against {reference} in {WORDS[measure]} time: median {ratio:.2f} of {len(ratios)} rounds "
              f"({each}), at most {limit}")
        if ratio > limit:
            failed.append(menu)
    if failed:
        sys.exit(f"slower than their limits against their references: {', '.join(failed)}")


if __name__ == "__main__":
    main()
