#!/usr/bin/env python3
"""CI's speed gate: fails when a path the user takes grows against its floor,
counted in instructions.

The paths with a full job are each held against a floor that does the same work
by a plain loop: the menu's save and the SIMA write by the making of their text
(the path less its commit of the same bytes as one group) against the same
bytes made by a plain loop, the load and the SIMA read against the same bytes
read and split. A point typed and its save in a folder named with letters CP932
takes one way, whose parent holds 10,000 other entries, is held against the
same in a folder with ASCII names: the look-up that finds such a name again
under its own spelling is to cost little beside the plain name's, not a listing
of the folder at each look. The benchmark programs started with --gate
(speed_gate.h) make their fixtures uncounted and run each side a fixed number
of times with callgrind counting their instructions alone; this script runs
them under valgrind and holds each ratio to its limit.

Instructions, not time: a ratio of CPU times moves with the kind of processor
(where the code lies, its caches) and with the other work on the machine by
more than a slow change adds, so such a gate blocked sound changes on one
machine and passed slow ones on another. A count of instructions comes out the
same on every run, beside any other work, on x86-64 machines with this C
library, and from any checkout of one commit, whatever the environment the gate
is run with: the build maps the checkout's root out of the names the program
holds (CMakeLists.txt), and the gate starts the programs in a folder of its own
whose path has the same length on every run, with an environment of its own
(program_environment, start_counting: the environment lies on a program's stack
and moves where the texts it holds there start, which a string routine's count
depends on). What a save's allocations take still moves from run to run, with
the numbers and names it gives its group's journal and temporary files, by up
to about ten thousand instructions a save: the four figures of the paths with a
full job stay as they are, the typed point's, whose floor is three million
instructions, moves between 1.128 and 1.144. What would still move a count from
one such machine to another is the C library's choice of its string and memory
routines by the processor's features: they are pinned here to the baseline
x86-64 ones (GLIBC_TUNABLES; with the processor's own choice the ratios move by
up to 2.4%) and the library calls bound at the start (LD_BIND_NOW), so that no
lookup of a symbol falls inside a count. The work of the system in the paths'
calls (a commit's writes and syncs) is not counted; the benchmarks show it in
real time, against the goals (a write within twice its commit, a read within
three times its floor).

A C library that does not know a tunable's name ignores it without a word
(glibc 2.36 does), and another C library ignores them all: the pin then does
not hold, and the ratios, moved, would still be judged. So before any ratio the
gate runs its pin check (speed_gate_pin.cpp), plain loops over the library's
routines whose counts are exact run to run, and holds them and the library's
version to the ones recorded in speed_gate_pin.txt; where they differ it fails.
`--record` (make speed-gate RECORD=1) writes that file again from this
machine's counts and stops.

It runs the valgrind found first on the PATH, and names it.

Usage: speed_gate.py [--record] BENCH_FOLDER   (the release build's bench folder)
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

# The programs with a gate and the paths they count.
PROGRAMS = ["bench_job_files", "bench_sima_file", "bench_folder_names"]

# What is held, its name in the counts (speed_gate.h), and the most it may
# measure. The paths with a full job measure 1.346, 1.689, 1.845 and 2.348,
# each limit about 3% over, so that a path that grows by 5% against its floor
# fails. The point typed in the folder named with letters CP932 takes one way
# is held to 1.3 times the same with ASCII names; it measures 1.128 to 1.144
# from run to run.
LIMITS = [
    ("the menu's save, its text against the same bytes made by a plain loop", "save", 1.386),
    ("the SIMA write, its text against the same bytes made by a plain loop", "sima_write", 1.740),
    ("the load through the menu against the same bytes read and split by a plain loop", "load", 1.900),
    ("the SIMA read through the menu against the same bytes read and split by a plain loop", "sima_read", 2.418),
    ("a point typed and its save in a folder named with letters CP932 takes one way among 10,000 entries, "
     "against the same with ASCII names", "folder_names", 1.300),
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


# The pin check's program, and its counts recorded beside this script: under a
# heading, the library's version, then one routine's count a line.
PIN_PROGRAM = "speed_gate_pin"
PIN_RECORD = os.path.join(os.path.dirname(os.path.abspath(__file__)), "speed_gate_pin.txt")
# The record as the gate's words name it, from the folder the gate runs in.
RECORD_NAME = os.path.relpath(PIN_RECORD)
RECORD_COMMAND = "make speed-gate RECORD=1"
# Where the pin has been seen to hold.
TRIED = "x86-64 with glibc 2.36"
RECORD_HEADING = f"# The speed gate's pin check (bench/speed_gate.py), written by `{RECORD_COMMAND}`"
# The C library's version as the pin check prints it, and a routine's line of
# the record.
LIBRARY = r"glibc \S+"
ROUTINE = re.compile(r"(\S+)\s+([0-9]+)")


def fixture_folder():
    """A folder in memory for the fixtures' files where there is one: the count
    does not depend on it, the time the syncs take does. Either is named the
    same on every run, so that the paths the programs work with do not depend
    on the caller's TMPDIR."""
    memory = "/dev/shm"
    return memory if os.path.isdir(memory) and os.access(memory, os.W_OK) else "/tmp"


def gate_folder():
    """A new folder of the gate's own, "speed-gate." and eight letters in the
    folder of the fixtures, so that its path has the same length on every run:
    the counted programs are started there, each by a link of its name, and it
    is their home."""
    return tempfile.TemporaryDirectory(prefix="speed-gate.", dir=fixture_folder())


def program_environment(folder):
    """The whole environment the counted programs start with: the gate's own,
    the same from every checkout and every caller (a shell, make with its
    MAKEFLAGS, CI). The caller's would count: the strings of the environment
    and of the arguments lie at the top of the stack, so that their length
    moves every text a program holds on its stack, and a string routine's
    count over a short text depends on where the text starts (the baseline
    memchr reads aligned blocks of 16 bytes); and the runtime reads its test
    hooks from the environment in the paths counted, passing over every
    variable at each look. The programs' home is the gate's folder `folder`,
    so that nothing they make lands in the user's; the library's routines are
    pinned to their baseline (BASELINE) and bound at the start."""
    return {"PATH": os.defpath, "HOME": folder, "TMPDIR": fixture_folder(), "GLIBC_TUNABLES": BASELINE,
            "LD_BIND_NOW": "1"}


def start_counting(valgrind, bench, program, out, folder):
    """`program --gate` started under callgrind in the gate's folder `folder`,
    as "./program" by a link there, in the gate's environment
    (program_environment); its counts dumped into `out`. The folder a program
    starts in counts too: a valgrind that is a shell script (Debian's) hands
    it on as PWD, in the environment."""
    os.symlink(os.path.abspath(os.path.join(bench, program)), os.path.join(folder, program))
    command = [valgrind, "--tool=callgrind", "--collect-atstart=no", "-q",
               f"--callgrind-out-file={out}/{program}.%p", "./" + program, "--gate"]
    return subprocess.Popen(command, cwd=folder, env=program_environment(folder), stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True)


def output_of(program, run):
    """What a started program wrote; it ends the gate when the program failed."""
    output = run.communicate()[0]
    if run.returncode != 0:
        sys.exit(f"{program} --gate ended with status {run.returncode}:\n{output}")
    return output


def counts_in(out):
    """Each counted step's instructions, by its name ("<path>:<side>" or
    "pin:<routine>")."""
    counts = {}
    for name in os.listdir(out):
        with open(os.path.join(out, name), encoding="utf-8", errors="replace") as f:
            text = f.read()
        side = re.search(r"^desc: Trigger: Client Request: (\S+)$", text, re.M)
        total = re.search(r"^totals: (\d+)$", text, re.M)
        if side and total:
            counts[side.group(1)] = int(total.group(1))
    return counts


def pin_check(valgrind, bench):
    """The C library's version the pin check ran with ("glibc 2.36"), and the
    instructions of each routine it counted."""
    with tempfile.TemporaryDirectory(prefix="speed-gate-pin.") as out, gate_folder() as folder:
        output = output_of(PIN_PROGRAM, start_counting(valgrind, bench, PIN_PROGRAM, out, folder))
        counts = {name[len("pin:"):]: count for name, count in counts_in(out).items() if name.startswith("pin:")}
    library = re.search(rf"^({LIBRARY})$", output, re.M)
    if library is None or not counts:
        sys.exit(f"{PIN_PROGRAM} gave no C library's version or no counts:\n{output}")
    return library.group(1), counts


def not_a_record(broken):
    """Ends the gate: the record is not what `--record` writes, `broken` says how."""
    sys.exit(f"{RECORD_NAME} is not a record of the pin check ({broken}): it holds the C library's "
             f"version, then a routine and its count a line; record them again with `{RECORD_COMMAND}`")


def read_record():
    """The record's text; None where there is none. A record that cannot be
    read (not a file, no permission) or is not UTF-8 text ends the gate with
    words that name it, the system's reason and how to write it anew."""
    try:
        with open(PIN_RECORD, "rb") as f:
            data = f.read()
    except FileNotFoundError:
        return None
    except OSError as error:
        sys.exit(f"{RECORD_NAME} cannot be read ({error.strerror or error}): the pin check is "
                 f"held to the counts recorded there; make it a file the gate can read, or record them again with "
                 f"`{RECORD_COMMAND}`")
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError as error:
        not_a_record(f"it is not UTF-8 text: byte 0x{data[error.start]:02x} at offset {error.start}")


def write_record(text):
    """`text` written as the record. Where it cannot be (a folder or a file
    that cannot be written at its name, a full disk), the gate ends with words
    that name it and the system's reason."""
    try:
        with open(PIN_RECORD, "w", encoding="utf-8") as f:
            f.write(text)
    except OSError as error:
        sys.exit(f"{RECORD_NAME} cannot be written ({error.strerror or error}), so the pin check's "
                 f"counts are not recorded: free its name, or make it a file the gate can write, and record "
                 f"them again with `{RECORD_COMMAND}`")


def record(library, counts):
    """The pin check's library and counts written as the record."""
    lines = [library] + [f"{routine} {count}" for routine, count in sorted(counts.items())]
    write_record("".join(line + "\n" for line in [RECORD_HEADING] + lines))
    print(f"recorded in {RECORD_NAME}: " + ", ".join(lines))


def recorded():
    """The library's version and the counts in the record; None when there is
    none, or it holds nothing but its heading. A record that is not the
    library's version and then a routine and its count a line, as `--record`
    writes it, ends the gate."""
    text = read_record() or ""
    lines = [line.strip() for line in text.splitlines() if line.strip() and not line.startswith("#")]
    if not lines:
        return None
    routines = [ROUTINE.fullmatch(line) for line in lines[1:]]
    if not re.fullmatch(LIBRARY, lines[0]):
        not_a_record(f"it starts with {lines[0]!r}, not the C library's version")
    if None in routines:
        not_a_record(f"{lines[1 + routines.index(None)]!r} is not a routine and its count")
    return lines[0], {match.group(1): int(match.group(2)) for match in routines}


def hold_the_pin(library, counts):
    """Fails unless the pin check counted as recorded, with the same library."""
    was = recorded()
    if was is None:
        sys.exit(f"nothing is recorded in {RECORD_NAME}: on a machine where the pin of the C library's routines "
                 f"holds (tried: {TRIED}), record the pin check's counts with `{RECORD_COMMAND}`")
    was_library, was_counts = was
    differences = [] if library == was_library else [f"the C library: {library}, recorded {was_library}"]
    for routine in sorted(set(counts) | set(was_counts)):
        count, was_count = counts.get(routine), was_counts.get(routine)
        if count != was_count:
            differences.append(f"{routine}: {'not counted' if count is None else count} instructions, "
                               f"recorded {'none' if was_count is None else was_count}")
    if differences:
        sys.exit(f"the pin check does not count as recorded in {RECORD_NAME}:\n"
                 + "".join(f"  {difference}\n" for difference in differences)
                 + "Either the pin of the C library's routines to their baseline (GLIBC_TUNABLES) did not hold, "
                   "so that no ratio can be compared with its limit (a C library ignores a tunable name it does "
                   "not know, glibc 2.36 without a word, and another C library ignores them all); or the pin "
                   "check's code, the compiler or the C library changed. Where the pin holds (tried: "
                   f"{TRIED}), record the counts again with `{RECORD_COMMAND}` and commit {RECORD_NAME}.")


def main():
    arguments = sys.argv[1:]
    recording = arguments[:1] == ["--record"]
    if recording:
        arguments = arguments[1:]
    if len(arguments) != 1:
        sys.exit(__doc__)
    bench = arguments[0]
    valgrind = shutil.which("valgrind")
    if valgrind is None:
        sys.exit("the speed gate counts instructions with valgrind, which is not installed (make deps)")
    print(f"counting with {valgrind}", flush=True)
    library, pin_counts = pin_check(valgrind, bench)
    if recording:
        record(library, pin_counts)
        return
    hold_the_pin(library, pin_counts)
    with tempfile.TemporaryDirectory(prefix="speed-gate.") as out, gate_folder() as folder:
        runs = [(program, start_counting(valgrind, bench, program, out, folder)) for program in PROGRAMS]
        for program, run in runs:
            output_of(program, run)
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
