#!/usr/bin/env python3
"""Fails when, in one run of a benchmark program, a path the user takes took
more CPU time than its limit times that of its reference in the same program:
a save or a SIMA write against its commit of the same bytes (BM_SaveCommit,
BM_SimaWriteCommit: the same bytes committed as one group, with the journal
and the folder syncs that keep a cut-off save whole), a load or a SIMA read
against its floor (the same bytes read and split by a plain loop). A read is
held in CPU time: on a machine shared with other work the waits for the
processor move its real time by more than the paths differ, and the CPU time
of both sides of a pair moves together. A write is held in real time: most of
its commit is the wait for its syncs, which CPU time does not see (on a quiet
machine the commit's CPU time is a third of its real time, so that in CPU time
the same save measures 2.5 times its commit, and 1.6 in real time), and the
wait is what the surveyor sits through; both sides of the pair wait for the
same syncs.

Usage: check_load_ratio.py RESULTS.json...   (--benchmark_format=json, best with
--benchmark_repetitions, the medians being compared, and
--benchmark_enable_random_interleaving, so that the rounds of a path and of its
reference take turns and a burst of other work falls on both alike)
"""
import json
import sys

# Each path through the menus, its reference, the time it is held in, and the
# most of that time it may take as a multiple of its reference's.
# The goal is twice the commit for a write and two and a half times the floor
# for a read; on a quiet machine the medians measure 1.4-1.5 (save), 1.7-2.1
# (SIMA write), 2.1-2.3 (load) and 2.2-2.3 (SIMA read), so each limit stands
# above its goal by what one loaded round moves it, and only a slower path
# fails here.
PAIRS = [
    ("BM_SaveThroughMenu", "BM_SaveCommit", "real_time", 2.5),
    ("BM_SimaWriteThroughMenu", "BM_SimaWriteCommit", "real_time", 2.5),
    ("BM_LoadThroughMenu", "BM_LoadFloor", "cpu_time", 3.0),
    ("BM_SimaReadThroughMenu", "BM_SimaReadFloor", "cpu_time", 3.0),
]
WORDS = {"real_time": "real", "cpu_time": "CPU"}


def times(results, measure):
    """Each benchmark's time: the median of its repetitions where it was
    repeated, else its one run."""
    found = {}
    for bench in results["benchmarks"]:
        name = bench.get("run_name", bench["name"])
        if bench.get("run_type", "iteration") == "iteration":
            found.setdefault(name, bench[measure])
    for bench in results["benchmarks"]:
        if bench.get("run_type") == "aggregate" and bench.get("aggregate_name") == "median":
            found[bench["run_name"]] = bench[measure]
    return found

def main():
    results = []
    for path in sys.argv[1:]:
        with open(path) as f:
            results.append(json.load(f))
    failed = []
    for menu, reference, measure, limit in PAIRS:
        measured = {}
        for r in results:
            measured.update(times(r, measure))
        if menu not in measured or reference not in measured:
            sys.exit(f"{menu} or {reference}: not in the results")
        ratio = measured[menu] / measured[reference]
        print(f"{menu} {measured[menu]:.2f} ms, {reference} {measured[reference]:.2f} ms of {WORDS[measure]} time: "
              f"{ratio:.2f} (at most {limit})")
        if ratio > limit:
            failed.append(menu)
    if failed:
        sys.exit(f"slower than their limits against their references: {', '.join(failed)}")

if __name__ == "__main__":
    main()
