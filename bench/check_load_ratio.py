#!/usr/bin/env python3
"""Fails when, in one run of a benchmark program, a path the user takes took
more than twice the time of its floor: the same bytes written with a sync and
renamed, or read and split, by a plain loop in the same program.

Usage: check_load_ratio.py RESULTS.json...   (--benchmark_format=json)
"""
import json
import sys

LIMIT = 2.0

# Each path through the menus, and its floor.
PAIRS = [
    ("BM_SaveThroughMenu", "BM_SaveFloor"),
    ("BM_LoadThroughMenu", "BM_LoadFloor"),
    ("BM_SimaWriteThroughMenu", "BM_SimaWriteFloor"),
    ("BM_SimaReadThroughMenu", "BM_SimaReadFloor"),
]


def times(results):
    return {
        bench["name"]: bench["real_time"]
        for bench in results["benchmarks"]
        if bench.get("run_type", "iteration") == "iteration"
    }


def main():
    measured = {}
    for path in sys.argv[1:]:
        with open(path) as f:
            measured.update(times(json.load(f)))
    failed = []
    for menu, floor in PAIRS:
        if menu not in measured or floor not in measured:
            sys.exit(f"{menu} or {floor}: not in the results")
        ratio = measured[menu] / measured[floor]
        print(f"{menu} {measured[menu]:.2f} ms, {floor} {measured[floor]:.2f} ms: {ratio:.2f} (at most {LIMIT})")
        if ratio > LIMIT:
            failed.append(menu)
    if failed:
        sys.exit(f"more than {LIMIT} times their floor: {', '.join(failed)}")


if __name__ == "__main__":
    main()
