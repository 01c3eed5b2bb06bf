#!/usr/bin/env bash
# Builds the suite and starts the launcher under Wine. On a display it runs until closed; without
# one it runs under Xvfb and saves a screenshot to build/launcher.png.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" x86_64
build="${SUITE_BUILD_DIR:-$root/build}"
state="$build/x86_64/wine"
headless=0
[ -n "${DISPLAY:-}" ] || headless=1
"$root/scripts/wine-harness" start "$state" "$build/x86_64" >/dev/null
trap '"$root/scripts/wine-harness" stop "$state"' EXIT
. "$root/scripts/wine-env.sh" "$state"
cd "$build/x86_64/suite"
if [ $headless -eq 0 ]; then
  "$SUITE_WINE" Tidewell6.exe
  exit 0
fi
"$SUITE_WINE" Tidewell6.exe </dev/null >/dev/null 2>&1 &
shot="$build/launcher.png"
for _ in $(seq 1 200); do
  xwininfo -root -tree 2>/dev/null | grep -q '"Quillmoor Tidewell 6"' && break
  sleep 0.1
done
sleep 2  # let the window finish loading and painting before the picture is taken
xwd -root -silent | convert xwd:- "$shot"
echo "run: the launcher is running headless; screenshot saved to $shot"
