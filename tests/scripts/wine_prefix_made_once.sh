#!/usr/bin/env bash
# scripts/wine-run.sh, two programs started at once on a Wine prefix that is not there yet: one
# makes it while the other waits for it, and the waiting one goes on as soon as it is made, though
# the services the making left running (as Wine's do) live on. Wine itself is stood in for by two
# small scripts: the making takes a second and leaves a "service" sleeping for a minute.
set -euo pipefail
runner=$1
work=$(mktemp -d)
trap 'kill $(cat "$work/service" 2>/dev/null) 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/path" "$work/build/bin"
cat >"$work/path/wineboot" <<'STANDIN'
#!/usr/bin/env bash
if [ "${1:-}" = --init ]; then
  sleep 60 &
  echo $! >>"$WINEPREFIX/../service"
  sleep 1
  touch "$WINEPREFIX/system.reg"
fi
STANDIN
printf '#!/bin/sh\nexit 0\n' >"$work/path/wine"
chmod +x "$work/path/wineboot" "$work/path/wine"
touch "$work/build/bin/program.exe"
export PATH="$work/path:$PATH"
export WINEPREFIX="$work/prefix"
start=$(date +%s)
bash "$runner" "$work/build/bin/program.exe" &
first=$!
bash "$runner" "$work/build/bin/program.exe" &
second=$!
wait "$first" "$second"
seconds=$(($(date +%s) - start))
if [ "$seconds" -gt 20 ]; then
  echo "the second program waited ${seconds} s for the prefix, as long as its services ran" >&2
  exit 1
fi
echo "both programs ran within ${seconds} s"
