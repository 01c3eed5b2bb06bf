#!/usr/bin/env bash
# Builds and runs every benchmark: native ones in an optimised build without sanitizers, Windows
# ones from the x86_64 build under Wine. Prints each program's own report.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="${SUITE_BUILD_DIR:-$root/build}"
"$root/scripts/setup.sh"
native="$build/bench-native"
if [ ! -f "$native/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$native" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_BUILD_TYPE=Release -DSUITE_SANITIZE=OFF -DSUITE_TESTS=OFF >/dev/null
fi
cmake --build "$native" -j "$(nproc)" >/dev/null
"$root/scripts/build.sh" x86_64
for b in "$native"/bench/bin/*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" "$@"
done
state="$build/x86_64/wine"
shopt -s nullglob
win=("$build"/x86_64/bench/bin/*.exe)
if [ ${#win[@]} -gt 0 ]; then
  "$root/scripts/wine-harness" start "$state" "$build/x86_64" >/dev/null
  trap '"$root/scripts/wine-harness" stop "$state"' EXIT
  for b in "${win[@]}"; do
    # The bare programs are peers the benchmarks start themselves: alone they never end.
    case "$(basename "$b")" in bare_*) continue ;; esac
    echo "== $(basename "$b") (under Wine)"
    "$root/scripts/wine-run" "$state" "$b" "$@"
  done
  echo "== idle_cpu.sh (under Wine)"
  "$root/bench/launcher/idle_cpu.sh" "$build/x86_64"
fi
