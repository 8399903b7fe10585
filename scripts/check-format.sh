#!/usr/bin/env bash
# Fails when a C++ file of the project differs from what clang-format makes of
# it. Layouts differ between clang-format's major versions, so the check runs
# only with the version the project is formatted with (CLANG_FORMAT may name
# it); with another one it says so and is skipped (exit 77).
set -euo pipefail
cd "$(dirname "$0")/.."
pinned=14
tool=${CLANG_FORMAT:-}
if [ -z "$tool" ]; then
  for candidate in clang-format-$pinned clang-format; do
    if command -v "$candidate" >/dev/null; then tool=$candidate; break; fi
  done
fi
if [ -z "$tool" ] || ! command -v "$tool" >/dev/null; then
  echo "skipped: clang-format $pinned is not installed"
  exit 77
fi
version=$("$tool" --version | sed -n 's/.*version \([0-9][0-9]*\)\..*/\1/p')
if [ "$version" != "$pinned" ]; then
  echo "skipped: the code is laid out by clang-format $pinned; $tool is version ${version:-unknown}"
  exit 77
fi
mapfile -t files < <(find platform src tools tests bench data -name '*.cpp' -o -name '*.h' | sort)
"$tool" --dry-run --Werror "${files[@]}"
