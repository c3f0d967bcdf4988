# Two commands for a new machine: `make run` and `make test`.
# Both install the Debian packages the build needs when they are missing.

PACKAGES := cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
            libcairo2-dev libpango1.0-dev librsvg2-dev fonts-ipafont-gothic fonts-ipafont-mincho \
            poppler-utils poppler-data proj-bin libgtk-3-dev xvfb xauth xdotool x11-apps imagemagick \
            libcanberra-dev libcanberra-pulse sound-theme-freedesktop pulseaudio pulseaudio-utils \
            clang-16 libclang-rt-16-dev lld \
            python3 python3-ezdxf xdg-utils bindfs sshfs openssh-sftp-server rclone fuse3 strace valgrind

# This Makefile as make was given it, blanks and all ("Makefile" in the folder
# make works in, or the path after -f): read before any other makefile,
# MAKEFILE_LIST names it alone. Its folder is the source tree: every goal names
# the tree's files from MAKEFILE_FOLDER and keeps its build in the folder make
# works in, so `make -f TREE/Makefile -C ELSEWHERE` builds there. make's word
# functions (dir, abspath) split a name at its blanks, so the blanks ride
# through them as ":", which no supported path holds; a prerequisite takes
# them escaped, and its "[", "*" and "?" too, which make would read as a
# pattern and match against other files.
MAKEFILE := $(MAKEFILE_LIST)
empty :=
blank := $(empty) $(empty)
hide-blanks = $(subst $(blank),:,$1)
show-blanks = $(subst :,$(blank),$1)
as-prerequisite = $(subst ?,\?,$(subst *,\*,$(subst [,\[,$(subst $(blank),\$(blank),$1))))
MAKEFILE_FOLDER := $(call show-blanks,$(dir $(call hide-blanks,$(abspath $(call hide-blanks,$(MAKEFILE))))))

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
JOBS ?= $(shell nproc)
# While another install runs, `make deps` waits for it (up to APT_WAIT seconds)
# instead of failing: apt-get waits for the dpkg lock itself, and an update
# that finds the package lists locked is tried again every APT_RETRY seconds.
APT_WAIT ?= 600
APT_RETRY ?= 10
APT_GET = $(SUDO) apt-get -o DPkg::Lock::Timeout=$(APT_WAIT)

.PHONY: run test build deps bench clean install

# The program opens its three windows when a display is present (DISPLAY or
# WAYLAND_DISPLAY set), else it runs headless with the terminal as its input. It
# works in the folder build/run. ARGS names a file to open at start (any path,
# blanks included: it reaches the program as one argument, a relative one from
# the folder make works in, the top of the tree unless -C says another); without
# it the program opens the sample job (its copy in build/run). The program alone
# is built for it, not the tests and benchmarks.
# On a built tree it starts at once: the package check runs again only when this
# Makefile changed since the last one (build/.packages-checked), and CMake
# configures build/release only when it has not been configured yet (Ninja runs
# CMake again by itself when a CMakeLists.txt changed).
#
# It has a Windows folder of its own (RUN_WINDOWS, as KRN_WINDOWS_DIR) whose
# pointer file names build/run as the data folder: its settings file is read
# there, and no start of krn elsewhere, which rewrites the pointer file of the
# user's own Windows folder, can move it.
RUN_WINDOWS := build/run-windows
export ARGS
run: run-files build/release/build.ninja
	cmake --build build/release -j $(JOBS) --target krn
	cd build/run && job="$${ARGS:-$(CURDIR)/build/run/SAMPLE.PRN}" && \
	  case "$$job" in /*) ;; *) job="$(CURDIR)/$$job" ;; esac && \
	  KRN_WINDOWS_DIR="$(CURDIR)/$(RUN_WINDOWS)" ../release/krn "$$job"

# The files the program ships, copied into build/run: a guide text, help text or
# picture newer in data/ replaces its copy (so an update of the checkout reaches
# the program), while the sample job is copied only when it is missing, so that
# what the user saved over it stays.
RUN_JOB_FILES := SAMPLE.PRN SAMPLE.SEN
# The pointer file names build/run in CP932, the program's character set, as
# the C library converts it. The program cannot work in a checkout whose path
# does not come back from CP932 as itself (it can be built and tested there),
# so before anything is made the path goes there and back: a letter CP932
# lacks ("é") does not come back, nor do ¥ and ‾, which come back as "\" (to
# the program the separator of folders) and "~". Seven letters come back as
# their full-width forms ("〜" as "～", RUN_FULL_WIDTH), under which the program
# finds a folder named with either.
RUN_FOLDER_CP932 = printf '%s' "$(CURDIR)/build/run/" | iconv -f UTF-8 -t CP932
RUN_FULL_WIDTH := s/〜/～/g; s/−/－/g; s/‖/∥/g; s/—/―/g; s/¢/￠/g; s/£/￡/g; s/¬/￢/g
RUN_CANNOT_HOLD := make run: the program cannot work in $(CURDIR)/build/run: its folders' names are Shift-JIS (CP932), which has no letter for some of that path; put the checkout in a folder whose path has ASCII or Japanese letters only
RUN_WRITES_AS = make run: the program cannot work in $(CURDIR)/build/run: its folders' names are Shift-JIS (CP932), which writes $1 as $2 and so names another folder; put the checkout in a folder whose path has no $1

.PHONY: run-files
run-files:
	@named=$$($(RUN_FOLDER_CP932) 2>/dev/null) || { echo "$(RUN_CANNOT_HOLD)" >&2; exit 1; }; \
	if [ "$$(printf '%s' "$$named" | iconv -f CP932 -t UTF-8)" != \
	     "$$(printf '%s' "$(CURDIR)/build/run/" | sed '$(RUN_FULL_WIDTH)')" ]; then \
	  case "$(CURDIR)" in \
	    *¥*) echo "$(call RUN_WRITES_AS,¥,the backslash)" >&2 ;; \
	    *‾*) echo "$(call RUN_WRITES_AS,‾,a tilde)" >&2 ;; \
	    *) echo "$(RUN_CANNOT_HOLD)" >&2 ;; \
	  esac; \
	  exit 1; \
	fi
	@mkdir -p build/run $(RUN_WINDOWS)
	@for f in '$(MAKEFILE_FOLDER)'data/*; do \
	  case " $(RUN_JOB_FILES) " in \
	    *" $${f##*/} "*) cp -rn "$$f" build/run/ ;; \
	    *) cp -ru "$$f" build/run/ ;; \
	  esac; \
	done
	@failed=$$( { printf '%s\r\n' "$$($(RUN_FOLDER_CP932))" > $(RUN_WINDOWS)/KRN2000.INI.new; } 2>&1 ) && \
	failed=$$(mv -fT $(RUN_WINDOWS)/KRN2000.INI.new $(RUN_WINDOWS)/KRN2000.INI 2>&1) || { \
	  rm -f $(RUN_WINDOWS)/KRN2000.INI.new 2>/dev/null; \
	  echo "make run: the pointer file $(CURDIR)/$(RUN_WINDOWS)/KRN2000.INI cannot be written: $${failed##*: }" >&2; \
	  exit 1; }

build/.packages-checked: $(call as-prerequisite,$(MAKEFILE))
	$(CHECK_PACKAGES)
	@mkdir -p $(@D) && touch $@

build/release/build.ninja: | build/.packages-checked
	cmake -S '$(MAKEFILE_FOLDER)' -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

# The packages include Xvfb and the tools of the desktop tests, so here a desktop
# test that finds no display server fails instead of being skipped
# (KRN_REQUIRE_DISPLAY, tests/desktop/test_display.h).
test: deps
	cmake -S '$(MAKEFILE_FOLDER)' -B build/check -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKRN_SANITIZE=ON
	cmake --build build/check -j $(JOBS)
	KRN_REQUIRE_DISPLAY=1 ctest --test-dir build/check --output-on-failure -j $(JOBS)

build: deps
	cmake -S '$(MAKEFILE_FOLDER)' -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build/release -j $(JOBS) $(BUILD_TARGETS)

# Installs the program under PREFIX: PREFIX/bin/krn, its desktop module in
# PREFIX/lib/krn and the files it ships (guide texts, help text, menu picture)
# in PREFIX/share/krn, where the installed krn finds them when a job's data
# folder has none. DESTDIR stages the files under another root. The copying
# runs through sudo when the folder is not the user's to write.
PREFIX ?= /usr/local
# A PREFIX or DESTDIR that begins with "~" came as it was typed: only some
# shells (bash) turn a "~" after "=" into the home folder, and the install would
# make a folder named "~" in the folder make works in. Refused before anything
# is built or made.
ifneq ($(filter install,$(MAKECMDGOALS)),)
$(foreach v,PREFIX DESTDIR,$(if $(filter ~%,$(firstword $($v))),$(error make install: $v=$($v) \
  begins with "~", which the shell did not turn into the home folder; name the folder from /, \
  as in $v="$$HOME/.local")))
endif
install: build/release/build.ninja
	cmake --build build/release -j $(JOBS) --target krn
	@target="$(DESTDIR)$(PREFIX)"; mkdir -p "$$target" 2>/dev/null; \
	if [ -w "$$target" ]; then as=; else as="$(SUDO)"; fi; \
	$$as env DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)"

bench: build
	@for b in build/release/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# CI's second step (.ci/run), after `make test` and kept out of it: the shipped
# configuration (build/release, which keeps KRN_WERROR on afterwards) built with
# the benchmarks and every warning an error, each benchmark run once for a
# moment so that one that breaks fails here, then the speed gate. The goals in
# real time, on the disk, are the benchmarks' own to show (`make bench`): time
# moves with the machine's kind and its other work, so no check holds it.
# Google Benchmark 1.7 takes the minimum time as plain seconds; from 1.8 on it
# wants them written "0.01s".
BENCH_MIN_TIME ?= 0.01
# The test cases the checking build skips because its address sanitizer cannot
# run them (a program or the allocator under an address-space limit), run here
# on the shipped build instead, by test program.
UNSANITIZED_TESTS := PrintSession.AFullJobAtTheMemoryLimitIsPrintedOrRefusedAndTheProgramGoesOn:CommandLine.TooLittleAddressSpaceIsRefusedAtTheStart
UNSANITIZED_RUNTIME_TESTS := MemoryReserve.*
.PHONY: ci-release
ci-release: deps
	cmake -S '$(MAKEFILE_FOLDER)' -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKRN_WERROR=ON
	cmake --build build/release -j $(JOBS) --target krn krn_desktop benchmarks
	@set -e; for b in build/release/bench/bench_*; do \
	  [ -f "$$b" ] && [ -x "$$b" ] || continue; \
	  echo "== $$b"; \
	  "$$b" --benchmark_min_time=$(BENCH_MIN_TIME) --benchmark_out="$$b.json" --benchmark_out_format=json; \
	done
	$(MAKE) --no-print-directory -f '$(MAKEFILE)' speed-gate
	cmake --build build/release -j $(JOBS) --target session_tests runtime_tests
	build/release/tests/session_tests --gtest_filter='$(UNSANITIZED_TESTS)'
	build/release/tests/runtime_tests --gtest_filter='$(UNSANITIZED_RUNTIME_TESTS)'

# The speed gate (run by ci-release, or alone): paths a user takes, each held to
# its limit against its floor in instructions, which come out the same on every
# run (to the figures printed, the typed point's aside, which moves between
# 1.128 and 1.144: speed_gate.py), however busy the machine, on x86-64 machines with this
# C library, and from any checkout of one commit whatever the environment it is
# run with, since the build maps the checkout's root out of the names the
# program holds and the gate starts the programs in a folder of its own whose
# path has the same length on every run, with an environment of its own. The
# menu's save and the SIMA write by the making of their text (the path less its
# commit of the same bytes) against the same bytes made by a plain loop, the
# load and the SIMA read against the same bytes read and split by a plain loop,
# and a point typed and its save in a folder named with letters CP932 takes one
# way, whose parent holds 10,000 other entries, against the same in a folder
# with ASCII names, each side run a fixed number of times and counted alone by
# callgrind (the benchmark programs' --gate), with the C library's routines
# pinned to their baseline x86-64 versions; the limits of the paths with a full
# job are about 3% over what they measure, so that a path that grows by 5%
# against its floor fails, and the point typed in the folder named with letters
# CP932 takes one way is held to 1.3 times the same with ASCII names
# (bench/speed_gate.py). It prints the valgrind it runs (the first on the PATH)
# and one line a path, its ratio and its limit. Before any ratio it holds its
# pin check's counts (bench/speed_gate_pin.cpp, built with the gated programs)
# and the C library's version to the ones recorded in bench/speed_gate_pin.txt,
# and fails where they differ: the pin did not hold, or the check's code, the
# compiler or the C library changed. RECORD=1 records them again from this
# machine and judges no ratio.
.PHONY: speed-gate
speed-gate: build/release/build.ninja
	cmake --build build/release -j $(JOBS) --target bench_job_files bench_sima_file bench_folder_names
	python3 '$(MAKEFILE_FOLDER)bench/speed_gate.py' $(if $(RECORD),--record )build/release/bench

deps:
	$(CHECK_PACKAGES)

# Installs the packages of PACKAGES that are missing.
define CHECK_PACKAGES
@missing=$$(for p in $(PACKAGES); do \
    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; \
  done); \
if [ -n "$$missing" ]; then \
  echo "Installing:" $$missing; \
  waited=0; \
  until $(APT_GET) update -qq; do \
    [ $$waited -lt $(APT_WAIT) ] || exit 1; \
    echo "The package lists are busy (another install?): trying again in $(APT_RETRY) s"; \
    sleep $(APT_RETRY); waited=$$((waited + $(APT_RETRY))); \
  done; \
  DEBIAN_FRONTEND=noninteractive $(APT_GET) install -y -qq --no-install-recommends $$missing; \
fi
endef

# The fuzz targets of the file readers (fuzz/README.md): builds build/fuzz with
# clang and runs each target for FUZZ_SECONDS seconds, FUZZ_JOBS at once. What
# they find is kept in build/fuzz/findings/<target>/ and fails the command.
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 4

.PHONY: fuzz
fuzz: deps
	cmake -S '$(MAKEFILE_FOLDER)fuzz' -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++-16
	cmake --build build/fuzz -j $(JOBS) --target all fast
	FUZZ_JOBS=$(FUZZ_JOBS) '$(MAKEFILE_FOLDER)fuzz/run' fuzz build/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build
