#!/usr/bin/env python3
"""Fails when, in one run of a benchmark program, a path the user takes took
more CPU time than its limit times that of its reference in the same program:
a save or a SIMA write against its commit of the same bytes (BM_SaveCommit,
BM_SimaWriteCommit: the same bytes committed as one group, with the journal
and the folder syncs that keep a cut-off save whole), a load or a SIMA read
against its floor (the same bytes read and split by a plain loop). CPU time,
not real time: on a machine shared with other work the waits for the disk and
for the processor move real time by more than the paths differ, and the CPU
time of both sides of a pair moves together.

Usage: check_load_ratio.py RESULTS.json...   (--benchmark_format=json)
"""
import json
import sys

# Each path through the menus, its reference, and the most CPU time it may
# take as a multiple of its reference's.
PAIRS = [
    ("BM_SaveThroughMenu", "BM_SaveCommit", 2.0),
    ("BM_SimaWriteThroughMenu", "BM_SimaWriteCommit", 2.0),
    ("BM_LoadThroughMenu", "BM_LoadFloor", 2.5),
    ("BM_SimaReadThroughMenu", "BM_SimaReadFloor", 2.5),
]


def times(results):
    return {
        bench["name"]: bench["cpu_time"]
        for bench in results["benchmarks"]
        if bench.get("run_type", "iteration") == "iteration"
    }


def main():
    measured = {}
    for path in sys.argv[1:]:
        with open(path) as f:
            measured.update(times(json.load(f)))
    failed = []
    for menu, reference, limit in PAIRS:
        if menu not in measured or reference not in measured:
            sys.exit(f"{menu} or {reference}: not in the results")
        ratio = measured[menu] / measured[reference]
        print(f"{menu} {measured[menu]:.2f} ms, {reference} {measured[reference]:.2f} ms of CPU: {ratio:.2f} "
              f"(at most {limit})")
        if ratio > limit:
            failed.append(menu)
    if failed:
        sys.exit(f"slower than their limits against their references: {', '.join(failed)}")


if __name__ == "__main__":
    main()
