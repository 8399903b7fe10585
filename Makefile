# The two commands of the README: `make run` builds and starts mixpaint,
# `make test` builds and runs every test (debug, then ASan+UBSan).
JOBS ?= $(shell nproc)

.PHONY: run test deps build-debug build-release build-asan bench clean tidy

deps:
	@scripts/install-deps.sh

build-release: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

build-debug: deps
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)

build-asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)

run: build-release
	./build/release/src/mixpaint

test: build-debug build-asan
	ctest --preset debug -j $(JOBS)
	ctest --preset asan -j $(JOBS)

bench: build-release
	./build/release/bench/mixpaint-bench

clean:
	rm -rf build

# clang-tidy over the project's own code, with the repository's .clang-tidy.
tidy: build-debug
	run-clang-tidy -p build/debug -quiet '$(CURDIR)/(platform|src|tools)/'
