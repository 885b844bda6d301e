#!/usr/bin/env bash
# Plays a simulated week (scripts/week.cfg) with the release build of the simulator and reports
# its wall time. Only the script's commands, expectations and failures are printed.
# The data folder lives in memory where the machine has /dev/shm: the plugin rewrites its storage
# file (a write and a rename) a few hundred thousand times in a week, and on a disk the file
# system's journal, not the game, would set the pace. The writes stay real files all the same.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target ostrel-sim Ostrel
scratch_parent=${TMPDIR:-/tmp}
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch_parent=/dev/shm
data=$(mktemp -d -p "$scratch_parent" ostrel-week.XXXXXX)
trap 'rm -rf "$data"' EXIT
start=$(date +%s%N)
status=0
# Only the commands and the expectations' lines are printed: the others are not even formatted.
build/release/bin/ostrel-sim --data "$data" --show expect scripts/week.cfg |
  grep -E '^> |expect: ' || status=${PIPESTATUS[0]}
end=$(date +%s%N)
echo "week: exit status $status, $(((end - start) / 1000000000)) seconds of wall time"
exit "$status"
