#!/usr/bin/env bash
# Installs what building and testing the suite needs on Debian 12, when it is missing.
set -eu
packages=(
  cmake make python3 googletest
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix mingw-w64-tools libz-mingw-w64
  wine wine64 libwine-dev fonts-wine
  # The faces the test session draws with besides the emulator's own (scripts/wine-harness).
  fonts-dejavu-core
  xvfb xauth x11-apps x11-utils imagemagick
  clang libclang-rt-14-dev
  zlib1g-dev libpng-dev libspng-dev libstb-dev libdeflate-dev libbenchmark-dev
  # Sample images of the image readers (used in place) and the tool that builds the icon samples.
  golang-golang-x-image-dev golang-1.19-src gdk-pixbuf-tests icoutils
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "setup: installing ${missing[*]}"
sudo_=""
[ "$(id -u)" -eq 0 ] || sudo_=sudo
export DEBIAN_FRONTEND=noninteractive
$sudo_ apt-get update -qq
$sudo_ apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
