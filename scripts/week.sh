#!/usr/bin/env bash
# Plays a simulated week (scripts/week.cfg) with the release build of the simulator and reports
# its wall time. Only the script's commands, expectations and failures are printed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target ostrel-sim Ostrel
start=$(date +%s%N)
status=0
build/release/bin/ostrel-sim scripts/week.cfg | grep -E '^> |expect: ' || status=${PIPESTATUS[0]}
end=$(date +%s%N)
echo "week: exit status $status, $(((end - start) / 1000000000)) seconds of wall time"
exit "$status"
