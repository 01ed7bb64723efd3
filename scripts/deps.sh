#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages KORVEL builds with, when missing; with
# --tests also those its tests and benchmarks need (test oracles included).
set -euo pipefail
packages=(g++ cmake make pkg-config zlib1g-dev libsdl2-dev libsndfile1-dev libpng-dev console-setup-linux)
packages+=(libncurses-dev)  # the installer's text screen on the terminal
packages+=(dpkg-dev)  # dpkg-buildflags: the hardening flags of the Release build
if [ "${1:-}" = "--tests" ]; then
  packages+=(libfftw3-dev libgtest-dev libgmock-dev libbenchmark-dev python3-ephem)
  packages+=(tmux)  # the installer's tests type at it in a terminal
  packages+=(lintian)  # scripts/package.sh: the package check (dpkg-shlibdeps comes with dpkg-dev)
  packages+=(libgif-dev)  # giflib: the GIF oracle of the tests and the benchmark
  packages+=(pulseaudio pulseaudio-utils)  # a private audio server for the live capture tests
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq "${missing[@]}"
