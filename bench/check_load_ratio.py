#!/usr/bin/env python3
"""Fails when a path the user takes, measured in rounds, took more CPU time than
its limit times that of its reference: a save or a SIMA write by the making of
its text, a load or a SIMA read against its floor (the same bytes read and
split by a plain loop).

A write's making of its text is its CPU time less that of its commit of the
same bytes (the same bytes committed as one group, with the journal, the syncs
and the renames of a save), held against the same bytes made by a plain loop
(the numbers of the files formatted and the bytes between them appended). The
three are taken in turns, one of each in every iteration of one benchmark
(BM_SaveInTurns, BM_SimaWriteInTurns: TimeWriteInTurns, full_job.h), so that
even a short slow phase of a shared machine falls on all three alike. A write
held against its commit alone, as this check once held it, had the commit on
both sides: a path half as slow again moved that ratio by half, while the
commit's CPU time on a disk grows and shrinks with the disk's other work by
more than that (3 to 7 ms for a save whose text takes 2 on a busy machine), so
that the limit had to pass a SIMA write 1.5 times slower in CPU time. The
rounds keep their files in a folder in memory (the Makefile's RATIO_TMPDIR),
where a commit takes a quarter of a write's CPU time and varies little; the
commit's syncs cost nothing there, and their work on a disk is the benchmarks'
own to show.

Every pair is held in CPU time, which other work on the machine moves little:
in real time the waits for the processor count. (A benchmark also reports a
single iteration alone when it took five times the minimum time in real time;
with twelve busy loops on the benchmarks' core a cold first run did. Each side
runs once untimed first.) CPU time is that of the thread, with the system's
time in its calls (a save runs in one thread).

Each round is one run of a benchmark program, in which a read and its floor
run one just after the other; each round's ratio is printed and the check
holds the median of those ratios. A machine shared with other work changes
speed in phases of seconds: the sides of a pair measured in one round are
measured in one phase, while the medians of the sides taken apart can come
from different phases.

The goals, in real time, are measured by the benchmarks themselves: a write
within twice its commit, a read within three times its floor.

Usage: check_load_ratio.py ROUND.json...   (--benchmark_format=json, one file
a round of one program; a ratio is measured in the rounds whose file holds its
benchmarks; a benchmark that stopped with an error fails the check)
"""
import json
import statistics
import sys


def text_against_floor(results, name):
    """A write's making of its text against its floor in one round: the path's
    CPU time less its commit's, over the plain loop's (the counters of
    TimeWriteInTurns, full_job.h)."""
    bench = benchmark_of(results, name)
    if bench is None:
        return None
    return (bench["path"] - bench["commit"]) / bench["text_floor"]


def path_against_floor(results, path, floor):
    """A read's CPU time against its floor's in one round."""
    measured = cpu_times(results)
    if path not in measured or floor not in measured:
        return None
    return measured[path] / measured[floor]


# What is held, how it is measured in one round, and the most it may measure:
# about one and a half times what the median of the rounds measures, so that
# a path half as slow again fails and a machine busy with other work does not.
# A save's making of its text measures 1.4-1.7 times its floor and a SIMA
# write's 2.0-2.5, up to 1.8 and 2.7 with three times as much work as the
# machine has cores (the path reaches for more memory than its floor); a path
# that takes half as much CPU time again adds the whole of that half to its
# text, its commit staying as it was, and measures 2.7-2.9 and 4.0-4.3. A
# load measures 2.4-3.0 against its floor, and up to 3.1 with every core busy
# or twelve busy loops on the benchmarks' core (the path reaches for far more
# memory than its floor, which other work keeps out of the caches), and a SIMA
# read 2.4-2.9 with or without them, or 3.1-3.5 in a build whose floor runs a
# fifth faster by where its loop lies alone (the same instructions on both
# sides, counted by callgrind).
LIMITS = [
    ("the menu's save, its text (BM_SaveInTurns) against the same bytes made by a plain loop",
     lambda r: text_against_floor(r, "BM_SaveInTurns"), 2.2),
    ("the SIMA write, its text (BM_SimaWriteInTurns) against the same bytes made by a plain loop",
     lambda r: text_against_floor(r, "BM_SimaWriteInTurns"), 3.3),
    ("BM_LoadThroughMenu against BM_LoadFloor",
     lambda r: path_against_floor(r, "BM_LoadThroughMenu", "BM_LoadFloor"), 4.5),
    ("BM_SimaReadThroughMenu against BM_SimaReadFloor",
     lambda r: path_against_floor(r, "BM_SimaReadThroughMenu", "BM_SimaReadFloor"), 4.0),
]


def benchmark_of(results, name):
    """The benchmark's one run in a round, or None."""
    for bench in results["benchmarks"]:
        if bench.get("run_type", "iteration") == "iteration" and bench.get("run_name", bench["name"]) == name:
            return bench
    return None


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


def failed_benchmarks(rounds):
    """The benchmarks that stopped with an error, each with its words, once."""
    broken = {}
    for r in rounds:
        for bench in r["benchmarks"]:
            if bench.get("error_occurred"):
                broken.setdefault(bench["name"], bench.get("error_message", ""))
    return [f"{name}: {words}" for name, words in broken.items()]


def main():
    rounds = []
    for path in sys.argv[1:]:
        with open(path) as f:
            rounds.append(json.load(f))
    broken = failed_benchmarks(rounds)
    if broken:
        sys.exit("benchmarks that failed: " + "; ".join(broken))
    failed = []
    for held, measure, limit in LIMITS:
        ratios = [x for x in (measure(r) for r in rounds) if x is not None]
        if not ratios:
            sys.exit(f"{held}: not in the results")
        ratio = statistics.median(ratios)
        each = " ".join(f"{x:.2f}" for x in ratios)
        print(f"{held}, in CPU time: rounds {each}; median {ratio:.2f}, at most {limit}")
        if ratio > limit:
            failed.append(held)
    if failed:
        sys.exit("slower than their limits: " + "; ".join(failed))


if __name__ == "__main__":
    main()
