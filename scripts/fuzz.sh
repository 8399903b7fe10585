#!/usr/bin/env bash
# `make fuzz`: builds the fuzz preset, then runs every fuzz target at once for
# FUZZ_SECONDS seconds (default 180), each from the seeds in tests/fuzz/corpus
# with its dictionary from tests/fuzz/dict. Prints each target's executions,
# coverage and findings, and exits 1 on any finding, naming the folder that
# holds the inputs that reproduce it.
#   FUZZ_SECONDS  how long each target runs
#   FUZZ_JOBS     how many targets run at once (default: all of them)
#   FUZZ_CORPUS   where the inputs the targets find are kept, one folder a
#                 target; the default build/fuzz/corpus grows from run to run
#   JOBS          build jobs
# The findings of a run are in build/fuzz/findings.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-180}
jobs=${JOBS:-$(nproc)}
targets=(definition icon utf8 text_buffer spin_value replay_script program selection_transfer
  font_match_cache atspi_requests event_script)
parallel=${FUZZ_JOBS:-${#targets[@]}}
bin=build/fuzz/tests/fuzz
corpus=${FUZZ_CORPUS:-build/fuzz/corpus}
findings=build/fuzz/findings
logs=build/fuzz/logs

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"

rm -rf "$findings" "$logs"
mkdir -p "$logs"

run() {
  local target=$1
  local options=(-max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1
                 -artifact_prefix="$findings/$target/")
  local dict=tests/fuzz/dict/$target.dict
  if [ -f "$dict" ]; then options+=(-dict="$dict"); fi
  # Every edit copies the whole text, so a longer input is slower, not deeper.
  if [ "$target" = text_buffer ]; then options+=(-max_len=1024); fi
  # Each input starts the program (about 3 ms under the sanitizers, the
  # recorder's target twice); at most about 200 events an input keep the
  # starts a good part of the run.
  if [ "$target" = program ] || [ "$target" = event_script ]; then options+=(-max_len=512); fi
  mkdir -p "$corpus/$target" "$findings/$target"
  UBSAN_OPTIONS=print_stacktrace=1 "$bin/fuzz_$target" "${options[@]}" \
    "$corpus/$target" "tests/fuzz/corpus/$target" >"$logs/$target.log" 2>&1
}

echo "Fuzzing ${#targets[@]} targets for $seconds s each, $parallel at once..."
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$parallel" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  run "$target" &
  running=$((running + 1))
done
wait || true

# The last report line holds the coverage (cov: edges, ft: features), the
# final statistics the executions.
stat() { sed -n "s/^stat::$1: *//p" "$2" | tail -n 1; }
failed=0
printf '%-15s %12s %8s %7s %8s  %s\n' target executions exec/s cov features findings
for target in "${targets[@]}"; do
  log=$logs/$target.log
  line=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$line")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$line")
  found=$(find "$findings/$target" -type f \( -name 'crash-*' -o -name 'leak-*' \
    -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
  if ! grep -q '^Done [0-9]* runs' "$log" && [ "$found" -eq 0 ]; then
    found="failed (see $log)"
  fi
  printf '%-15s %12s %8s %7s %8s  %s\n' "$target" "$(stat number_of_executed_units "$log")" \
    "$(stat average_exec_per_sec "$log")" "${cov:-?}" "${ft:-?}" "$found"
  if [ "$found" != 0 ]; then failed=1; fi
done

if [ "$failed" -ne 0 ]; then
  echo
  echo "Findings: the inputs that reproduce them are in $findings/TARGET/, the"
  echo "reports in $logs/TARGET.log. Run one again with $bin/fuzz_TARGET INPUT."
  exit 1
fi
echo "No findings."
