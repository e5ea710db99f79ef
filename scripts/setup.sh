#!/usr/bin/env bash
# Installs what building, playing and testing Kelové need, from Debian's packages.
# Only missing packages are installed, so a second run costs nothing.
set -euo pipefail
source "$(dirname "$0")/lib/steps.sh"
packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # Online play: ENet; iproute2 for the LAN discovery test's own network namespace;
  # nftables for the home routers (NAT) of the test across routers
  libenet-dev iproute2 nftables
  clang libclang-rt-14-dev
  xvfb xdotool x11-utils x11-apps imagemagick sox libsox-fmt-mp3 openbox
  # gdb: an end-to-end script prints the stacks of a program that will not end
  gdb
  # The Linux packages: the .deb and its checks
  dpkg-dev desktop-file-utils appstream lintian
  # The Windows zip: MinGW-w64, Debian's source packages of SDL2 and friends, Wine
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix zip unzip wine wine64
)
step "asking dpkg what is installed"
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""; [ "$(id -u)" = 0 ] || sudo="sudo"
  step "apt-get update" "check this machine's apt sources and network, and that you may use sudo"
  $sudo apt-get update -qq
  step "installing ${missing[*]}" "see apt's message above; you may install them by hand with apt-get install"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
