#!/usr/bin/env bash
# `make test`'s last stage: runs every test of BUILD-DIR with ctest and prints ctest's summary
# (the share that passed, the tests that did not run). When a test fails, everything ctest
# said is shown but the lines of the tests that passed, so each failure's output is there.
# V=1 shows ctest's output as it comes.
#   scripts/run-tests.sh BUILD-DIR JOBS
set -u
build=$1
jobs=$2
echo "Testing in $build/ ..."
cd "$build" || exit 1
if [ "${V:-0}" = 1 ]; then
  exec ctest --output-on-failure -j "$jobs"
fi
log=$(mktemp)
ctest --output-on-failure -j "$jobs" >"$log" 2>&1
status=$?
if [ "$status" -eq 0 ]; then
  sed -n '/tests passed, /,$p' "$log"
else
  grep -Ev '^ *Start +[0-9]+: |Test +#[0-9]+: .* +Passed +[0-9.]+ sec$' "$log"
fi
rm -f "$log"
exit "$status"
