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
  # The address for bug reports is in what a first configure built.
  if ! "$prefix/bin/mixpaint" --help | grep -q '^Report bugs to <[^<>@ ]*@[^<> ]*>'; then
    echo "the installed mixpaint --help names no address for bug reports:" >&2
    "$prefix/bin/mixpaint" --help | grep -i 'report' >&2
    return 1
  fi
  rm -rf "$prefix"
  make --no-print-directory package JOBS="$jobs"
}

# The program as Debian builds it: the distribution's flags (every hardening
# feature on, as debhelper passes them to CMake) and warnings as errors.
debian_flags() {
  local flags=(DEB_BUILD_MAINT_OPTIONS=hardening=+all)
  local cppflags
  cppflags=$(env "${flags[@]}" dpkg-buildflags --get CPPFLAGS)
  rm -rf build/debian-flags
  env "${flags[@]}" \
    CFLAGS="$(env "${flags[@]}" dpkg-buildflags --get CFLAGS) $cppflags" \
    CXXFLAGS="$(env "${flags[@]}" dpkg-buildflags --get CXXFLAGS) $cppflags" \
    LDFLAGS="$(env "${flags[@]}" dpkg-buildflags --get LDFLAGS)" \
    cmake -S . -B build/debian-flags -G Ninja -DCMAKE_BUILD_TYPE=None \
    -DMIXPAINT_WARNINGS_AS_ERRORS=ON >/dev/null
  cmake --build build/debian-flags -j "$jobs"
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
stage "package reproducible" env JOBS="$jobs" scripts/check-reproducible.sh
stage "Debian's flags (GCC)" debian_flags
stage "fuzz (clang, 30 s a target)" fuzz_smoke
stage "benchmarks" bench_smoke
stage "clang-tidy" make --no-print-directory tidy JOBS="$jobs"

echo
echo "Stages ($jobs build jobs):"
printf '  %s\n' "${summary[@]}"
echo "All stages passed in $((SECONDS - started)) s."
