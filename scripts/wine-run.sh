#!/usr/bin/env bash
# Runs a Windows program under Wine, headless and quiet, in a Wine prefix inside the build folder
# (WINEPREFIX may name another). The first run creates the prefix, which takes a few seconds.
set -euo pipefail
program=$1
shift
build=$(cd "$(dirname "$program")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$build/wineprefix}
export WINEDEBUG=-all
# Arguments and file names pass through as UTF-8.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
# Tests run side by side: one of them makes the prefix while the others wait.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  # -o: the lock stays with flock alone; the services wineboot leaves running must not hold it,
  # or a program waiting for it would wait for as long as any Wine program runs.
  flock -o "$WINEPREFIX/.creating" sh -c '[ -f "$WINEPREFIX/system.reg" ] || wineboot --init >/dev/null 2>&1'
fi
# Wine's background services start with the first program and would inherit its output, which
# keeps a caller such as ctest waiting for them; started here, they hold nothing of the caller's.
# Should that start fail (another program of the prefix may be starting them at that moment), the
# program runs all the same: a test failed once in 0.04 s, saying nothing, at this step.
wine wineboot </dev/null >/dev/null 2>&1 || true
exec wine "$program" "$@"
