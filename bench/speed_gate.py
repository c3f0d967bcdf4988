#!/usr/bin/env python3
"""CI's speed gate: fails when a path the user takes with a full job grows
against its floor, counted in instructions.

Each path is held against a floor that does the same work by a plain loop: the
menu's save and the SIMA write by the making of their text (the path less its
commit of the same bytes as one group) against the same bytes made by a plain
loop, the load and the SIMA read against the same bytes read and split. The
benchmark programs started with --gate (speed_gate.h) make their fixtures
uncounted and run each side a fixed number of times with callgrind counting
their instructions alone; this script runs them under valgrind and holds each
ratio to its limit.

Instructions, not time: a ratio of CPU times moves with the kind of processor
(where the code lies, its caches) and with the other work on the machine by
more than a slow change adds, so such a gate blocked sound changes on one
machine and passed slow ones on another. A count of instructions comes out the
same on every run, beside any other work. What would still move it from one
machine to another is the C library's choice of its string and memory routines
by the processor's features: they are fixed here to the baseline x86-64 ones
(GLIBC_TUNABLES; with the processor's own choice the ratios move by about 1.5%)
and the library calls bound at the start (LD_BIND_NOW), so that no lookup of a
symbol falls inside a count. The work of the system in the paths' calls (a
commit's writes and syncs) is not counted; the benchmarks show it in real time,
against the goals (a write within twice its commit, a read within three times
its floor).

Usage: speed_gate.py BENCH_FOLDER   (the release build's bench folder)
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

# The programs with a gate and the paths they count.
PROGRAMS = ["bench_job_files", "bench_sima_file"]

# What is held, its name in the counts (speed_gate.h), and the most it may
# measure: about 3% over what it measures, so that a path that grows by 5%
# against its floor fails. The ratios measure 1.346, 1.689, 1.845 and 2.348.
LIMITS = [
    ("the menu's save, its text against the same bytes made by a plain loop", "save", 1.386),
    ("the SIMA write, its text against the same bytes made by a plain loop", "sima_write", 1.740),
    ("the load through the menu against the same bytes read and split by a plain loop", "load", 1.900),
    ("the SIMA read through the menu against the same bytes read and split by a plain loop", "sima_read", 2.418),
]

# The C library's x86-64 routines fixed to their baseline versions: every
# feature a choice tests turned off, every preference a choice tests set one
# way, and the sizes of the caches that steer large copies given.
BASELINE = ":".join([
    "glibc.cpu.hwcaps=" + ",".join(
        ["-" + f for f in ("AVX", "AVX2", "AVX512F", "AVX512BW", "AVX512CD", "AVX512DQ", "AVX512VL", "BMI1",
                           "BMI2", "ERMS", "FMA", "FMA4", "LZCNT", "MOVBE", "POPCNT", "RTM", "SSE4_1", "SSE4_2",
                           "SSSE3", "XSAVEC", "AVX_Fast_Unaligned_Load", "Fast_Copy_Backward",
                           "Fast_Unaligned_Copy", "Prefer_ERMS", "Prefer_FSRM", "Prefer_No_VZEROUPPER",
                           "Prefer_PMINUB_for_stringop", "Slow_BSF")]
        + ["Fast_Unaligned_Load"]),
    "glibc.cpu.x86_data_cache_size=0x8000",
    "glibc.cpu.x86_shared_cache_size=0x800000",
    "glibc.cpu.x86_non_temporal_threshold=0x600000",
    "glibc.cpu.x86_rep_movsb_threshold=0x800",
    "glibc.cpu.x86_rep_stosb_threshold=0x800",
])


def fixture_folder():
    """A folder in memory for the fixtures' files where there is one: the count
    does not depend on it, the time the syncs take does."""
    return "/dev/shm" if os.path.isdir("/dev/shm") and os.access("/dev/shm", os.W_OK) else tempfile.gettempdir()


def run_gates(bench, out):
    """Each program's counts, dumped into `out`, both programs at once."""
    if shutil.which("valgrind") is None:
        sys.exit("the speed gate counts instructions with valgrind, which is not installed (make deps)")
    env = dict(os.environ, GLIBC_TUNABLES=BASELINE, LD_BIND_NOW="1", TMPDIR=fixture_folder())
    runs = []
    for program in PROGRAMS:
        command = ["valgrind", "--tool=callgrind", "--collect-atstart=no", "-q",
                   f"--callgrind-out-file={out}/{program}.%p", os.path.join(bench, program), "--gate"]
        runs.append((program, subprocess.Popen(command, env=env, stdout=subprocess.PIPE,
                                               stderr=subprocess.STDOUT, text=True)))
    for program, run in runs:
        output = run.communicate()[0]
        if run.returncode != 0:
            sys.exit(f"{program} --gate ended with status {run.returncode}:\n{output}")


def counts_in(out):
    """Each counted side's instructions, by its name ("<path>:<side>")."""
    counts = {}
    for name in os.listdir(out):
        with open(os.path.join(out, name), encoding="utf-8", errors="replace") as f:
            text = f.read()
        side = re.search(r"^desc: Trigger: Client Request: (\S+)$", text, re.M)
        total = re.search(r"^totals: (\d+)$", text, re.M)
        if side and total:
            counts[side.group(1)] = int(total.group(1))
    return counts


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with tempfile.TemporaryDirectory(prefix="speed-gate.") as out:
        run_gates(sys.argv[1], out)
        counts = counts_in(out)
    failed = []
    for held, name, limit in LIMITS:
        sides = [counts.get(f"{name}:{side}") for side in ("path", "floor")]
        if None in sides:
            sys.exit(f"{held}: not counted")
        path, floor = sides
        ratio = (path - counts.get(f"{name}:commit", 0)) / floor
        print(f"{held}: ratio {ratio:.3f} (limit {limit:.3f})")
        if ratio > limit:
            failed.append(held)
    if failed:
        sys.exit("grown against their floor: " + "; ".join(failed))


if __name__ == "__main__":
    main()
