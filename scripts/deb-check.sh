#!/usr/bin/env bash
# Unpacks the built package into a scratch root and runs the installed door's --check on a
# copy of the installed demo board, as an operator does after installing it.
# Usage: scripts/deb-check.sh PACKAGE.deb
set -euo pipefail
deb=$(realpath "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root="$scratch/root"
dpkg -x "$deb" "$root"
for f in usr/bin/tarvik usr/bin/tarvik-zmodem usr/bin/tarvik-dosbox \
         usr/share/man/man1/tarvik.1.gz usr/share/man/man1/tarvik-zmodem.1.gz \
         usr/share/man/man1/tarvik-dosbox.1.gz usr/share/doc/tarvik/copyright \
         usr/share/doc/tarvik/changelog.gz usr/share/doc/tarvik/README.md.gz \
         usr/share/tarvik/demo-bbs/Tarvik.Cfg; do
  [ -e "$root/$f" ] || { echo "the package lacks /$f" >&2; exit 1; }
done
# Every document by topic, as dh_compress left it.
for page in "$(dirname "$0")"/../doc/*.md; do
  name=usr/share/doc/tarvik/$(basename "$page")
  [ -e "$root/$name" ] || [ -e "$root/$name.gz" ] || { echo "the package lacks /$name" >&2; exit 1; }
done
board="$scratch/demo-bbs"
cp -r "$root/usr/share/tarvik/demo-bbs" "$board"
# The board names /usr/bin/tarvik-zmodem, where the package puts it; unpacked into a scratch
# root the program lies there instead.
grep -q '^/usr/bin/tarvik-zmodem ' "$board/Tarvik.Cfg" ||
  { echo "the installed demo board does not name /usr/bin/tarvik-zmodem on line 3" >&2; exit 1; }
sed -i "s#^/usr/bin/tarvik-zmodem #$root/usr/bin/tarvik-zmodem #" "$board/Tarvik.Cfg"
if ! out=$(cd "$board" && env -u TARVIK_CONSOLE TARVIK_DRIVE_C="$board" \
             "$root/usr/bin/tarvik" --check 2>&1); then
  printf '%s\n' "$out"
  echo "the installed tarvik --check fails on the installed demo board" >&2
  exit 1
fi
if ! out=$(cd "$board" && "$root/usr/bin/tarvik" --show ExitInfo.BBS Files.RA Tarvik.Cfg 2>&1); then
  printf '%s\n' "$out"
  echo "the installed tarvik --show cannot show the installed demo board's files" >&2
  exit 1
fi
