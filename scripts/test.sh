#!/usr/bin/env bash
# Builds everything and runs every test this machine can run: the native tests and the 64-bit
# build's Windows tests under Wine, in one ctest run whose summary ends the output. The 32-bit
# build's tests are built, not run: 32-bit code does not execute here.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" x86_64 i686 native
# One test tree over both tested configurations, so ctest reports them together.
build="${SUITE_BUILD_DIR:-$root/build}"
printf 'subdirs("native" "x86_64")\n' >"$build/CTestTestfile.cmake"
cd "$build"
exec ctest --output-on-failure --timeout 600 -j "$(( $(nproc) + 1 ))"
