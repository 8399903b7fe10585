#!/usr/bin/env bash
# Builds the Debian package again from a copy of the sources in another
# folder and compares it byte for byte with the one `make package` made in
# build/release: the same commit must give the same package wherever and
# whenever it is built. On a difference, names the files inside that differ.
#   JOBS  build jobs
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
shopt -s nullglob
made=(build/release/mixpaint_*.deb)
if [ ${#made[@]} -ne 1 ]; then
  echo "check-reproducible: expected one package in build/release; run make package first" >&2
  exit 2
fi
reference=${made[0]}

work=$(mktemp -d /tmp/mixpaint-reproducible-XXXXXX)
trap 'rm -rf "$work"' EXIT
copy=$work/another-checkout
mkdir -p "$copy"
# The files git knows, as they are now (committed or not), and new ones it
# does not ignore.
git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' f; do
    if [ -e "$f" ]; then printf '%s\0' "$f"; fi
  done | xargs -0 cp --parents -t "$copy"

# The copy has no history: it gets the time the checkout's packaging uses.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
export SOURCE_DATE_EPOCH
if ! (
  cd "$copy"
  cmake --preset release
  cmake --build --preset release -j "$jobs"
  cmake --build --preset release --target package
) >"$work/build.log" 2>&1; then
  cat "$work/build.log" >&2
  echo "check-reproducible: the copy in $copy did not build" >&2
  exit 1
fi
again=$copy/build/release/$(basename "$reference")
if cmp -s "$reference" "$again"; then
  echo "check-reproducible: $(basename "$reference") built in $copy is byte for byte the one in build/release"
  exit 0
fi

echo "check-reproducible: $(basename "$reference") differs between build/release and $copy:" >&2
for side in first second; do mkdir -p "$work/$side"; done
(cd "$work/first" && ar x "$OLDPWD/$reference")
(cd "$work/second" && ar x "$again")
for side in first second; do
  mkdir -p "$work/$side/data" "$work/$side/control"
  tar -xf "$work/$side"/data.tar.* -C "$work/$side/data"
  tar -xf "$work/$side"/control.tar.* -C "$work/$side/control"
done
cmp -l "$reference" "$again" | head -n 3 >&2 || true
diff -rq "$work/first" "$work/second" >&2 || true
exit 1
