#!/usr/bin/env bash
# Configures and builds the suite: build.sh [x86_64] [i686] [native] (all three when none is named).
# The builds run side by side; each writes its log to build/<name>.log.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="${SUITE_BUILD_DIR:-$root/build}"
jobs="${SUITE_JOBS:-$(nproc)}"
configs=("$@")
[ ${#configs[@]} -gt 0 ] || configs=(x86_64 i686 native)
mkdir -p "$build"

build_one() {
  local name=$1 dir="$build/$1" args=()
  case "$name" in
    x86_64) args=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-x86_64-w64-mingw32.cmake") ;;
    i686)   args=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-i686-w64-mingw32.cmake" -DCMAKE_BUILD_TYPE=Release -DSUITE_TESTS=ON) ;;
    native) args=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
    *) echo "build: unknown configuration $name" >&2; return 2 ;;
  esac
  {
    # A build folder configured before the 32-bit build had its tests is configured again.
    if [ ! -f "$dir/CMakeCache.txt" ] || grep -q '^SUITE_TESTS:BOOL=OFF' "$dir/CMakeCache.txt"; then
      cmake -S "$root" -B "$dir" "${args[@]}"
    fi
    cmake --build "$dir" -j "$jobs"
  } >"$build/$name.log" 2>&1
}

pids=()
for c in "${configs[@]}"; do
  build_one "$c" & pids+=($!)
done
failed=0
for i in "${!configs[@]}"; do
  if wait "${pids[$i]}"; then
    echo "build: ${configs[$i]} built"
  else
    echo "build: ${configs[$i]} FAILED; end of build/${configs[$i]}.log:" >&2
    tail -n 40 "$build/${configs[$i]}.log" >&2
    failed=1
  fi
done
exit $failed
