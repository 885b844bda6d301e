#!/usr/bin/env bash
# scripts/wine-run.sh when starting Wine's services ahead of the program fails: the program runs
# all the same and its exit status is the runner's. Wine is stood in for by a script whose
# "wineboot" fails and whose programs say that they ran.
set -euo pipefail
runner=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/path" "$work/build/bin" "$work/prefix"
touch "$work/prefix/system.reg" "$work/build/bin/program.exe"
cat >"$work/path/wine" <<'STANDIN'
#!/usr/bin/env bash
[ "$1" = wineboot ] && exit 1
echo "ran $(basename "$1")"
exit 3
STANDIN
chmod +x "$work/path/wine"
status=0
output=$(PATH="$work/path:$PATH" WINEPREFIX="$work/prefix" bash "$runner" "$work/build/bin/program.exe") ||
  status=$?
if [ "$output" != "ran program.exe" ] || [ "$status" -ne 3 ]; then
  echo "the program did not run as itself: said \"$output\", exit status $status" >&2
  exit 1
fi
echo "the program ran and its exit status came through"
