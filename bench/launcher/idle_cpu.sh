#!/usr/bin/env bash
# Processor time at rest: the launcher started from the installation folder, with the pointer in a
# corner of the screen away from its window, against the bare window of the launcher's size, each
# measured the same way in the same run: after it has settled, the time its process, the Wine
# server and the X server take over a stretch, as a share of one core; the median of several runs.
#   idle_cpu.sh <x86_64 build folder>     in a Wine session of that build (scripts/wine-harness)
# Wine's server and the X server serve every program of the session: run it with nothing else there.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build/x86_64}" && pwd)
state="$build/wine"
. "$root/scripts/wine-env.sh" "$state"
runs=${IDLE_CPU_RUNS:-5}
settle=${IDLE_CPU_SETTLE:-6}
span=${IDLE_CPU_SECONDS:-10}
hz=$(getconf CLK_TCK)

# The Wine server of this prefix works in a folder named after the prefix's device and inode.
server_dir=$(printf 'server-%x-%x' "$(stat -c %d "$WINEPREFIX")" "$(stat -c %i "$WINEPREFIX")")
wineserver_pid() {
  local p
  for p in $(pgrep wineserver || true); do
    [ "$(basename "$(readlink "/proc/$p/cwd" 2>/dev/null)")" = "$server_dir" ] && { echo "$p"; return; }
  done
}
server=$(wineserver_pid)
xserver=$(cat "$state/xvfb.pid" 2>/dev/null || true)
[ -n "$server" ] || { echo "idle_cpu: no Wine session for $build (scripts/wine-harness start)" >&2; exit 1; }

# User plus system time of a process in clock ticks; 0 when it is gone or unknown.
ticks() { [ -n "$1" ] && awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }

pointer_to_corner() {
  python3 - <<'PY' || true
import ctypes, ctypes.util
x = ctypes.CDLL(ctypes.util.find_library("X11"))
x.XOpenDisplay.restype = ctypes.c_void_p
d = x.XOpenDisplay(None)
if d:
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XWarpPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong] + [ctypes.c_int] * 2 + [ctypes.c_uint] * 2 + [ctypes.c_int] * 2
    x.XWarpPointer(d, 0, x.XDefaultRootWindow(d), 0, 0, 0, 0, 0, 0)
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x.XCloseDisplay(d)
PY
}

# The process of this session that runs <program> (Wine names it after the program).
program_pid() {
  local p
  for p in $(pgrep -f "^$1" || true); do
    tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && { echo "$p"; return; }
  done
}

# One run of <program> in <folder>: "process server xserver" as percent of a core at rest.
measure() {
  local folder=$1 program=$2 pid p0 s0 x0 p1 s1 x1
  pointer_to_corner
  (cd "$folder" && exec "$SUITE_WINE" "$program" </dev/null >/dev/null 2>&1) &
  sleep "$settle"
  pid=$(program_pid "$program")
  [ -n "$pid" ] || { echo "idle_cpu: $program is not running" >&2; return 1; }
  p0=$(ticks "$pid") s0=$(ticks "$server") x0=$(ticks "$xserver")
  sleep "$span"
  p1=$(ticks "$pid") s1=$(ticks "$server") x1=$(ticks "$xserver")
  kill "$pid" 2>/dev/null || true
  wait 2>/dev/null || true
  awk -v hz="$hz" -v t="$span" -v p=$((p1 - p0)) -v s=$((s1 - s0)) -v x=$((x1 - x0)) \
    'BEGIN { printf "%.2f %.2f %.2f\n", 100 * p / hz / t, 100 * s / hz / t, 100 * x / hz / t }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

declare -A results
for run in $(seq 1 "$runs"); do
  results[launcher]+="$(measure "$build/suite" Tidewell6.exe)"$'\n'
  results[bare]+="$(measure "$build/bench/bin" bare_window.exe)"$'\n'
done
echo "processor time at rest, % of one core over ${span} s after ${settle} s, median of $runs runs"
printf '%-36s %10s %14s %10s\n' "program" "process" "Wine server" "X server"
for name in launcher bare; do
  label=$([ "$name" = launcher ] && echo "Tidewell6.exe" || echo "bare window of the same size (peer)")
  col() { printf '%s' "${results[$name]}" | awk -v c="$1" 'NF { print $c }' | median; }
  printf '%-36s %10s %14s %10s\n' "$label" "$(col 1)" "$(col 2)" "$(col 3)"
done
