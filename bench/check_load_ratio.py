#!/usr/bin/env python3
"""Fails when, in one run of bench_job_files, the load of a full job took more
than twice the CPU time of its save.

Usage: check_load_ratio.py RESULTS.json   (bench_job_files --benchmark_out_format=json)
"""
import json
import sys

LIMIT = 2.0


def cpu_time(results, name):
    for bench in results["benchmarks"]:
        if bench["name"] == name and bench.get("run_type", "iteration") == "iteration":
            return bench["cpu_time"]
    sys.exit(f"{name}: not in the results")


def main():
    with open(sys.argv[1]) as f:
        results = json.load(f)
    save = cpu_time(results, "BM_SaveFullJob")
    load = cpu_time(results, "BM_LoadFullJob")
    ratio = load / save
    print(f"full job: load {load:.2f} ms, save {save:.2f} ms of CPU: load/save {ratio:.2f} (at most {LIMIT})")
    if ratio > LIMIT:
        sys.exit(f"the load of a full job takes more than {LIMIT} times the CPU time of its save")


if __name__ == "__main__":
    main()
