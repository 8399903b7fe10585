# `make run` builds and starts mixpaint, `make test` builds and runs every
# test in every configuration CI checks (the README's ./run and ./test, once
# make is installed). Each installs the Debian packages it needs first, all
# in one go (and nothing when they are present).
JOBS ?= $(shell nproc)
# Which packages build-release installs: a target that needs more before it
# builds sets it, so that one install asks once.
MIXPAINT_DEPS ?= run

.PHONY: run test package bench fuzz tidy mutate clean build-release build-debug

build-release:
	@scripts/install-deps.sh $(MIXPAINT_DEPS)
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

run: build-release
	./build/release/src/mixpaint

# A Debian package of the release build: build/release/mixpaint_<version>_<arch>.deb
package: MIXPAINT_DEPS = package
package: build-release
	cmake --build --preset release -j $(JOBS) --target package

test:
	@JOBS=$(JOBS) scripts/test-all.sh

bench:
	@scripts/install-deps.sh bench
	cmake --preset bench >/dev/null
	cmake --build --preset bench -j $(JOBS)
	./build/bench/bench/mixpaint-bench $(BENCH_ARGS)
	./build/bench/bench/mixpaint-soak $(SOAK_EVENTS)
	python3 bench/realwindow_bench.py build/bench/src/mixpaint \
	  build/bench/bench/mixpaint-floor-sdl build/bench/bench/mixpaint-floor-xlib $(REALWINDOW_ARGS)
	python3 bench/record_bench.py build/bench/src/mixpaint $(RECORD_ARGS)

# Every fuzz target at once for FUZZ_SECONDS seconds each (libFuzzer, in
# build/fuzz); fails on any finding and names the folder of its inputs.
FUZZ_SECONDS ?= 180
FUZZ_CORPUS ?= build/fuzz/corpus
fuzz:
	@scripts/install-deps.sh test
	@JOBS=$(JOBS) FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_CORPUS=$(FUZZ_CORPUS) scripts/fuzz.sh

build-debug:
	@scripts/install-deps.sh test
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)

# clang-tidy over the project's own code, with the repository's .clang-tidy;
# any finding fails.
tidy: build-debug
	@JOBS=$(JOBS) scripts/tidy.sh

# One-line faults built into FILES, PER of them a file, each run against the
# suite (build/mutate): prints which were caught and which missed. Minutes,
# not part of `make test`; MUTATE_ARGS="--ctest-args '-LE realwindow'" leaves
# out the real-window tests.
PER ?= 5
mutate:
	@scripts/install-deps.sh test
	@scripts/mutate.py --per $(PER) --jobs $(JOBS) $(MUTATE_ARGS) $(FILES)

clean:
	rm -rf build
