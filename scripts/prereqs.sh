#!/usr/bin/env bash
# Checks what building and testing need; installs what is missing when run as root,
# otherwise prints the one command to run and fails. `prereqs.sh fuzz` also checks what the
# fuzz build needs (clang with its libFuzzer and sanitizer runtimes).
set -eu
packages=(g++ make cmake pkg-config libgtest-dev libgmock-dev tmux lrzsz gkermit bindfs fuse3 debhelper lintian)
if [ "${1:-}" = fuzz ]; then
  packages+=(clang-16 libclang-rt-16-dev)
fi
# Only the DOS transfer program's tests need these; without them those tests skip.
optional=(dosbox nasm)
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
if [ "$(id -u)" -eq 0 ]; then
  for p in "${optional[@]}"; do
    installed "$p" || missing+=("$p")
  done
fi
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
else
  echo "Missing packages. Run as root:"
  echo "  apt-get install ${missing[*]}"
  exit 1
fi
