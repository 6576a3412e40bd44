#!/usr/bin/env bash
# `make deb`: builds the Debian package with Debian's own tools in a copy of the source tree
# (dpkg-buildpackage writes beside the tree it builds, so not beside the checkout), then
# checks it with lintian. One line per stage; a stage's output only when it fails.
# Usage: scripts/deb.sh OUTPUT-DIR
set -euo pipefail
out=$(realpath -m "${1:-build-deb}")
top=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n '1s/^tarvik (\([^)]*\)).*/\1/p' "$top/debian/changelog")
[ -n "$version" ] || { echo "debian/changelog: no version on its first line" >&2; exit 1; }
tree="$out/tarvik-$version"

log=$(mktemp)
trap 'rm -f "$log"' EXIT
stage() {  # stage TITLE COMMAND...: runs it quietly, shows its output only when it fails
  local title=$1
  shift
  echo "$title"
  if ! "$@" >"$log" 2>&1; then
    cat "$log"
    echo "deb: $title failed" >&2
    exit 1
  fi
}

# What git knows of, committed or not, and nothing of earlier builds.
copy_source() {
  rm -rf "$out" && mkdir -p "$tree"
  (cd "$top" && git ls-files -z --cached --others --exclude-standard |
    xargs -0 -r sh -c 'for f; do [ -e "$f" ] || [ -L "$f" ] && printf "%s\0" "$f"; done' sh |
    tar --null -T - -cf -) | tar -xf - -C "$tree"
}

stage "Copying the source to $tree ..." copy_source
stage "Building the package (dpkg-buildpackage) ..." \
  sh -c 'cd "$1" && dpkg-buildpackage -us -uc -b' sh "$tree"
deb=$(ls "$out"/tarvik_"$version"_*.deb)
stage "Checking it with lintian ..." lintian --fail-on error "$deb"
sed -n 's/^\([WI]: \)/  lintian \1/p' "$log"
echo "Built $deb"
