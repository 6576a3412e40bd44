#!/usr/bin/env bash
# One stage of a make target, quietly: prints LABEL on one line and keeps the stage's output
# in a log, shown only when the stage fails, so a long build reads as its few stages and a
# failure still shows everything it said. V=1 shows the output as it comes.
#   scripts/quiet.sh LABEL COMMAND [ARGS...]
set -u
label=$1
shift
echo "$label"
if [ "${V:-0}" = 1 ]; then
  exec "$@"
fi
log=$(mktemp)
"$@" >"$log" 2>&1
status=$?
if [ "$status" -ne 0 ]; then
  cat "$log"
  echo "$label failed (exit code $status)"
fi
rm -f "$log"
exit "$status"
