#!/usr/bin/env bash
# Checks what building and testing need; installs what is missing when run as root,
# otherwise prints the one command to run and fails. `prereqs.sh fuzz` also checks what the
# fuzz build needs (clang with its libFuzzer and sanitizer runtimes).
set -eu
packages=(g++ make cmake pkg-config libgtest-dev libgmock-dev libtelnet-dev tmux)
if [ "${1:-}" = fuzz ]; then
  packages+=(clang-16 libclang-rt-16-dev)
fi
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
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
