#!/usr/bin/env bash
# Plays the simulator's tour with the system's file calls failing at random (libfiu's fiu-run:
# open, write, close, rename and fsync, through both the POSIX and the stdio calls), then checks
# what no failure may do: leave a temporary file behind, leave Ostrel.cfg torn, or keep the next
# session from reading back every value it holds. A crash under the failures fails the run too.
# Usage: fault-injection.sh [RUNS] (5 unless given), with the simulator of the test build or the
# one SIM names.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
sim=${SIM:-build/test/bin/ostrel-sim}
# AddressSanitizer shares the process with libfiu's preloaded library, and a process that fails
# to free what a failed call left allocated is no finding here.
export ASAN_OPTIONS=${ASAN_OPTIONS:-verify_asan_link_order=0:detect_leaks=0}
points=(posix/stdio/oc/fopen posix/stdio/rw/fwrite posix/stdio/oc/fclose posix/io/dir/rename
        posix/io/oc/open posix/io/rw/write posix/io/oc/close posix/io/sync/fsync)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
faults=()
for point in "${points[@]}"; do
  faults+=(-c "enable_random name=$point,probability=0.05")
done
printf 'sim_wait 1\nsim_expect_stored Ostrel.cfg 13\n' > "$work/check.cfg"
for run in $(seq 1 "$runs"); do
  data="$work/data$run"
  mkdir -p "$data"
  status=0
  fiu-run -x "${faults[@]}" "$sim" --data "$data" scenarios/tour.cfg > "$work/out$run" 2>&1 ||
    status=$?
  # Failed expectations (1) and lines that could not run (2) are the failures' doing; a signal
  # is not.
  if [ "$status" -gt 2 ]; then
    echo "fault-injection: run $run ended with status $status"
    tail -20 "$work/out$run"
    exit 1
  fi
  cfg="$data/cfg/Ostrel.cfg"
  if [ -e "$cfg.tmp" ]; then
    echo "fault-injection: run $run left $cfg.tmp behind"
    exit 1
  fi
  [ -e "$cfg" ] || continue
  if [ "$(wc -l < "$cfg")" -ne 13 ] || grep -qvE '^ostrel_[a-z_]+ "[^"]*" //' "$cfg"; then
    echo "fault-injection: run $run left a torn Ostrel.cfg:"
    cat "$cfg"
    exit 1
  fi
  if ! "$sim" --data "$data" "$work/check.cfg" > "$work/check$run" 2>&1; then
    echo "fault-injection: run $run: the next session did not read Ostrel.cfg back whole"
    cat "$work/check$run"
    exit 1
  fi
done
echo "fault-injection: $runs runs under failing file calls left every stored file whole"
