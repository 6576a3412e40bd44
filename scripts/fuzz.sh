#!/usr/bin/env bash
# Runs every fuzz program of a fuzz build for a while, each from its seed corpus.
# Usage: scripts/fuzz.sh BUILD_DIR SECONDS_PER_TARGET [TARGET...]
# New inputs gather in BUILD_DIR/fuzz-corpus/<name>; a crash leaves its input in
# BUILD_DIR/fuzz-crashes/<name>/, to be mended and then kept in tests/fuzz/regressions/<name>/.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "$1")
seconds=$2
shift 2
source_dir=$(pwd)/tests/fuzz
programs=("$@")
if [ ${#programs[@]} -eq 0 ]; then
  for p in "$build"/fuzz/*_fuzz; do programs+=("$(basename "$p" _fuzz)"); done
fi
# The targets' boards live in memory where the machine has it (a sync there costs nothing), in
# one directory for this run, so a target that crashed leaves nothing behind.
memory=/dev/shm
[ -d "$memory" ] && [ -w "$memory" ] || memory=${TMPDIR:-/tmp}
TMPDIR=$(mktemp -d "$memory/tarvik-fuzz.XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
failed=()
for name in "${programs[@]}"; do
  work="$build/fuzz-corpus/$name"
  crashes="$build/fuzz-crashes/$name"
  mkdir -p "$work" "$crashes"
  seeds=("$source_dir/corpus/$name")
  [ -d "$source_dir/regressions/$name" ] && seeds+=("$source_dir/regressions/$name")
  log="$build/fuzz-$name.log"
  echo "== $name: ${seconds}s"
  # Each input runs in the same process; a slow one is a hang, reported like a crash.
  if "$build/fuzz/${name}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=20000 -print_final_stats=1 -artifact_prefix="$crashes/" \
      "$work" "${seeds[@]}" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1)
    echo "   $runs runs, $rate per second, $cov"
  else
    failed+=("$name")
    grep -E 'ERROR|SUMMARY|check failed|Test unit written' "$log" | head -8 | sed 's/^/   /'
    echo "   full log: $log"
  fi
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzzing found faults in: ${failed[*]}"
  exit 1
fi
