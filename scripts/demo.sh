#!/usr/bin/env bash
# Runs the door once on a fresh copy of the demo board and shows what it changed.
#   scripts/demo.sh BUILD-DIR                the caller is scripted
#   scripts/demo.sh BUILD-DIR --interactive  you are the caller, on this terminal
#   scripts/demo.sh BUILD-DIR --zmodem [PORT] real transfers with tarvik-zmodem: a scripted
#                                            caller runs sz and rz over a socket, or with
#                                            PORT you are the caller, with a ZMODEM terminal
#                                            program connected to 127.0.0.1:PORT by telnet
# TARVIK_DEMO_RUN names another place for the run than BUILD-DIR/demo-run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
mode=${2:-scripted}
port=${3:-}
run=${TARVIK_DEMO_RUN:-$build/demo-run}
board="$run/board"

rm -rf "$run"
mkdir -p "$run"
cp -a "$top/examples/demo-bbs" "$board"
rm -f "$board/FILES/MEMBERS/.keep" "$board/FILES/SYSOP/.keep"
if [ "$mode" = "--zmodem" ]; then
  ln -s "$build/tarvik-zmodem" "$board/BIMODEM/BIMODEM.EXE"
  # The scripted caller's own files, beside the board.
  mkdir -p "$run/caller/out" "$run/caller/in"
  head -c 148213 /dev/urandom > "$run/caller/out/starfall.zip"
  printf 'Notes from the user group meeting.\r\n' > "$run/caller/out/user-group-meeting-notes.txt"
else
  ln -s "$build/tarvik-sim" "$board/BIMODEM/BIMODEM.EXE"
fi
cp -a "$board" "$run/before"

export TARVIK_DRIVE_C="$board"
export TARVIK_SIM_SCENARIO="$board/SCENARIO.TXT"
export TARVIK_CONSOLE="$run/local-screen.txt"
unset LOCAL || true

cd "$board"
status=0
if [ "$mode" = "--interactive" ]; then
  echo "You are the caller. When the door asks, press Enter and type a description."
  echo "(For real ZMODEM transfers from your own terminal program: make demo-zmodem PORT=2323.)"
  TARVIK_FOSSIL_COM1=0 "$build/tarvik" || status=$?
elif [ "$mode" = "--zmodem" ] && [ -n "$port" ]; then
  echo "Connect with a ZMODEM-capable telnet client, e.g. 'telnet 127.0.0.1 $port' in a terminal"
  echo "that starts rz and sz itself, and use the menu: U to upload, D to download, Q to quit."
  "$build/tarvik-zcaller" --listen "$port" -- "$build/tarvik" || status=$?
elif [ "$mode" = "--zmodem" ]; then
  echo "== What the caller sees on the line (the transfers themselves are left out)"
  "$build/tarvik-zcaller" "$top/examples/demo-zmodem-caller.txt" -- "$build/tarvik" || status=$?
else
  echo "== What the caller sees on the line"
  "$build/tarvik-demo" caller "$top/examples/demo-answers.txt" -- "$build/tarvik" || status=$?
fi
cd "$run"

echo
echo "== The local screen (saved in $TARVIK_CONSOLE)"
cat "$run/local-screen.txt"
echo
echo "== The door ended with exit code $status"
echo
echo "== What changed on the board"
# A caller's description may hold control bytes: `cat -v` shows them, the terminal never gets them.
(cd before && find . -type f ! -name ExitInfo.BBS | sort) > "$run/files-before"
(cd board && find . -type f ! -name ExitInfo.BBS | sort) > "$run/files-after"
for f in $(sort -u "$run/files-before" "$run/files-after"); do
  [ "$f" = ./BIMODEM/BIMODEM.EXE ] && continue
  if [ ! -e "before/$f" ]; then
    echo "-- new file $f"
    case "$f" in *.BBS|*.LST|*.LOG|*.Dat|*.DAT) tr -d '\r' < "board/$f" | cat -v | sed 's/^/   + /' ;; esac
  elif [ ! -e "board/$f" ]; then
    echo "-- removed $f"
  elif ! cmp -s "before/$f" "board/$f"; then
    echo "-- changed $f"
    diff <(tr -d '\r' < "before/$f") <(tr -d '\r' < "board/$f") | cat -v |
      sed -n 's/^</   -/p; s/^>/   +/p' || true
  fi
done
if [ -d "$run/caller/in" ]; then
  echo "-- received by the caller"
  (cd "$run/caller/in" && for f in *; do
    if [ -e "$f" ]; then echo "   $f ($(wc -c < "$f") bytes)"; fi
  done)
fi
# The record as the door reads it, each field once, or twice where the run changed it.
echo "-- the caller's record (ExitInfo.BBS), before and after, as tarvik --show reads it"
(cd before && "$build/tarvik" --show ExitInfo.BBS) > "$run/caller-before" || true
(cd board && "$build/tarvik" --show ExitInfo.BBS) > "$run/caller-after" || true
awk 'NR == FNR { before[FNR] = $0; lines = FNR; next }
     before[FNR] == $0 { print "        " $0; next }
     { if (FNR <= lines) print " before " before[FNR]; print " after  " $0 }
     END { for (i = FNR + 1; i <= lines; ++i) print " before " before[i] }' \
  <(tail -n +2 "$run/caller-before") <(tail -n +2 "$run/caller-after")
exit "$status"
