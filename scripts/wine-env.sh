# Sourced: the environment every Wine process of the suite runs with.
#   . scripts/wine-env.sh <state folder>
suite_wine_state=$1
export WINEPREFIX="$suite_wine_state/prefix"
# Wine says nothing unless SUITE_WINEDEBUG asks for its channels (for example err+all).
export WINEDEBUG=${SUITE_WINEDEBUG:--all}
export LANG=C.UTF-8
export LC_ALL=C.UTF-8
# The session's fonts are the prefix's own: fontconfig offers none of the machine's.
export FONTCONFIG_FILE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/wine-fonts.conf"
# No sound driver; no .NET or HTML engine installers; no desktop menu entries; no debugger, so
# that a program that crashes ends at once instead of waiting for one until its test's timeout.
export WINEDLLOVERRIDES="winealsa.drv=d;winepulse.drv=d;mscoree=d;mshtml=d;winemenubuilder.exe=d;winedbg.exe=d"
export WINESERVER=/usr/lib/wine/wineserver
if [ -z "${DISPLAY:-}" ] && [ -s "$suite_wine_state/display" ]; then
  export DISPLAY=":$(cat "$suite_wine_state/display")"
fi
# Passed through to Windows programs: where tests may write, and the dedicated wipe drives (the
# loop drive's image lies in the state folder, which is x:\wine inside the build folder).
export SUITE_SCRATCH='C:\scratch'
if [ -e "$WINEPREFIX/dosdevices/w:" ]; then
  export SUITE_WIPE_DRIVE='W:'
else
  unset SUITE_WIPE_DRIVE
fi
if [ -e "$WINEPREFIX/dosdevices/u:" ]; then
  export SUITE_USB_DRIVE='U:'
else
  unset SUITE_USB_DRIVE
fi
if [ -e "$WINEPREFIX/dosdevices/v:" ]; then
  export SUITE_LOOP_DRIVE='V:' SUITE_LOOP_IMAGE='X:\wine\loopdrive.img'
else
  unset SUITE_LOOP_DRIVE SUITE_LOOP_IMAGE
fi
SUITE_WINE=/usr/lib/wine/wine64

# Starts a virtual display of the suite's one size and depth for the session or for one test:
#   suite_start_xvfb <file prefix>     writes <prefix>.pid and, once the display is up, <prefix>.number
suite_start_xvfb() {
  local prefix=$1
  rm -f "$prefix.number" "$prefix.tmp" "$prefix.pid"
  exec 3>"$prefix.tmp"
  setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
  echo $! >"$prefix.pid"
  exec 3>&-
  # A loaded machine can take seconds to bring a server up.
  for _ in $(seq 1 300); do
    [ -s "$prefix.tmp" ] && break
    sleep 0.1
  done
  [ -s "$prefix.tmp" ] || return 1
  mv "$prefix.tmp" "$prefix.number"
}
