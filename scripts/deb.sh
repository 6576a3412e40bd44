#!/usr/bin/env bash
# `make deb`: builds the Debian package with Debian's own tools in a copy of the source tree
# (dpkg-buildpackage writes beside the tree it builds, so not beside the checkout), then
# checks it with lintian, whose warnings are shown. One line per stage.
# Usage: scripts/deb.sh OUTPUT-DIR
set -euo pipefail
out=$(realpath -m "${1:-build-deb}")
top=$(cd "$(dirname "$0")/.." && pwd)
quiet="$top/scripts/quiet.sh"
version=$(sed -n '1s/^tarvik (\([^)]*\)).*/\1/p' "$top/debian/changelog")
[ -n "$version" ] || { echo "debian/changelog: no version on its first line" >&2; exit 1; }
tree="$out/tarvik-$version"

# What git knows of, committed or not (a file deleted but not yet committed left out), and
# nothing of earlier builds.
copy_source='rm -rf "$1" && mkdir -p "$2" && cd "$3" &&
  git ls-files -z --cached --others --exclude-standard |
  xargs -0 -r sh -c '\''for f; do [ -e "$f" ] || [ -L "$f" ] && printf "%s\0" "$f"; done'\'' sh |
  tar --null -T - -cf - | tar -xf - -C "$2"'
"$quiet" "Copying the source to $tree ..." bash -o pipefail -c "$copy_source" sh "$out" "$tree" "$top"
"$quiet" "Building the package (dpkg-buildpackage) ..." \
  sh -c 'cd "$1" && dpkg-buildpackage -us -uc -b' sh "$tree"
deb="$out/tarvik_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).deb"
echo "Checking it with lintian ..."
if ! report=$(lintian --fail-on error "$deb" 2>&1); then
  printf '%s\n' "$report"
  echo "lintian found errors in $deb" >&2
  exit 1
fi
printf '%s\n' "$report" | sed -n 's/^\([WI]: \)/  lintian \1/p'
echo "Built $deb"
