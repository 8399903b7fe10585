#!/usr/bin/env bash
# `make test`: every configuration that users or CI build, each built with
# warnings as errors and tested, then the user's own build started as a user
# starts it, packaged, the fuzz targets run briefly, and the benchmarks and
# clang-tidy run. Prints how long each stage took; stops at the first that
# fails.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
summary=()

stage() {
  local name=$1
  shift
  echo "=== $name"
  local start=$SECONDS
  "$@"
  local took=$((SECONDS - start))
  summary+=("$(printf '%-34s %4d s' "$name" "$took")")
  echo "=== $name: passed in $took s"
}

# A preset built and its tests run.
tested() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$jobs"
  ctest --preset "$1" -j "$jobs"
}

# What `make run` builds, started as a user starts it; then the README's
# install into a prefix of a user's, and `make package`.
user_build() {
  make --no-print-directory build-release JOBS="$jobs"
  python3 tests/realwindow/smoke_run.py build/release/src/mixpaint
  local prefix
  prefix=$(mktemp -d)
  cmake --install build/release --prefix "$prefix" >/dev/null
  "$prefix/bin/mixpaint" --version
  "$prefix/bin/mixpaint-replay" --version
  rm -rf "$prefix"
  make --no-print-directory package JOBS="$jobs"
}

# Every fuzz target for about 30 s, all at once, from the seeds kept in the
# repository alone (so the stage takes as long on every machine); any
# finding fails.
fuzz_smoke() {
  local found status=0
  found=$(mktemp -d)
  make --no-print-directory fuzz JOBS="$jobs" FUZZ_SECONDS=30 FUZZ_CORPUS="$found" || status=$?
  rm -rf "$found"
  return "$status"
}

# What `make bench` builds, each benchmark run once, briefly.
bench_smoke() {
  make --no-print-directory bench JOBS="$jobs" BENCH_ARGS=--benchmark_min_time=0.001 \
    REALWINDOW_ARGS="--rounds 1 --starts 1 --motions 200 --idle 0"
}

started=$SECONDS
stage "packages" scripts/install-deps.sh test
stage "debug (GCC)" tested debug
stage "ASan + UBSan (GCC)" tested asan
stage "release (GCC)" tested release-tests
stage "release (clang)" tested clang
stage "user build, start and package" user_build
stage "fuzz (clang, 30 s a target)" fuzz_smoke
stage "benchmarks" bench_smoke
stage "clang-tidy" make --no-print-directory tidy JOBS="$jobs"

echo
echo "Stages ($jobs build jobs):"
printf '  %s\n' "${summary[@]}"
echo "All stages passed in $((SECONDS - started)) s."
