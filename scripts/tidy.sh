#!/usr/bin/env bash
# clang-tidy over the project's own code with the repository's .clang-tidy,
# on the compile commands of build/debug; any finding fails. The counts of
# warnings it suppressed in system headers are left out of the output.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
run-clang-tidy -p build/debug -j "$jobs" -quiet "$PWD/(platform|src|tools|data)/" 2>&1 |
  { grep -v -E '[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^clang-tidy-[0-9]+ ' || true; }
