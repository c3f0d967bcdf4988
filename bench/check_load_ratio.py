#!/usr/bin/env python3
"""Fails when, in one run of a benchmark program, a path the user takes took
more CPU time than its limit times that of its floor: the same bytes written
with a sync and renamed, or read and split, by a plain loop in the same
program. The goal is twice the floor; each limit is about twice what the
path reaches today on a quiet machine (a floor of a few tenths of a
millisecond moves the ratio a lot: there the save measured 4.7 and the SIMA
write 6.0 times floors of 0.5 ms, the load 1.9 and the SIMA read 2.1 times
floors of 1.0 and 1.2 ms), so that only a much slower path fails here. The
writes cannot come near the goal: their commit alone (the same bytes
committed as one group, BM_SaveCommit and BM_SimaWriteCommit) takes about
twice the floor, for the journal and the folder syncs that keep a cut-off
save whole. Lower a limit when the path gets faster.

Usage: check_load_ratio.py RESULTS.json...   (--benchmark_format=json)
"""
import json
import sys

GOAL = 2.0

# Each path through the menus, its floor, and the most CPU time it may take
# as a multiple of its floor's.
PAIRS = [
    ("BM_SaveThroughMenu", "BM_SaveFloor", 10.0),
    ("BM_LoadThroughMenu", "BM_LoadFloor", 3.5),
    ("BM_SimaWriteThroughMenu", "BM_SimaWriteFloor", 13.0),
    ("BM_SimaReadThroughMenu", "BM_SimaReadFloor", 4.0),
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
    for menu, floor, limit in PAIRS:
        if menu not in measured or floor not in measured:
            sys.exit(f"{menu} or {floor}: not in the results")
        ratio = measured[menu] / measured[floor]
        print(f"{menu} {measured[menu]:.2f} ms, {floor} {measured[floor]:.2f} ms of CPU: {ratio:.2f} "
              f"(at most {limit}, goal {GOAL})")
        if ratio > limit:
            failed.append(menu)
    if failed:
        sys.exit(f"slower than their limits against their floors: {', '.join(failed)}")


if __name__ == "__main__":
    main()
