#!/usr/bin/env bash
# Runs the plugin with the system's file calls failing (libfiu's preload: open, read, write,
# close, rename and fsync, through both the POSIX and the stdio calls):
#   1. fault-check, RUNS seeds: the storage and the history with each call failing in turn, then
#      all at random, checked after every step (no file torn or holding a value never set, no
#      change lost without the failure line, each run of failures and its end said once);
#   2. the storage and history unit tests, and random-play sessions, with calls failing at
#      random: their exact expectations may fail, but nothing may crash, throw out of the plugin
#      or make a sanitizer report;
#   3. the simulator's tour, RUNS times: no temporary file left, no torn Ostrel.cfg, the next
#      session reads back every value it holds, and each run of failed writes is said once.
# Usage: fault-injection.sh [RUNS] (5 unless given), with the programs of the test build (or the
# folder BIN names).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
bin=${BIN:-build/test/bin}
sim=$bin/ostrel-sim
# Memory a failed call left allocated at exit is no finding here; a sanitizer's report is, and
# its exit status tells it from a failed expectation.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:exitcode=86}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-exitcode=86:print_stacktrace=1}
points=(posix/stdio/oc/fopen posix/stdio/rw/fwrite posix/stdio/oc/fclose posix/io/dir/rename
        posix/io/oc/open posix/io/rw/write posix/io/oc/close posix/io/sync/fsync)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# What fiu-run -x would set, written out so that AddressSanitizer's runtime, when the simulator
# has one, can come first among the preloaded libraries as it must. A failed write stops the
# transcript's own stream for good, so every other run fails every call but the writes, and its
# transcript shows each run of failed storage writes said once and its end said too.
enable_text() {  # enable_text POINT...
  local text=""
  for point in "$@"; do
    text+=$'\n'"enable_random name=$point,probability=0.05"
  done
  printf '%s' "$text"
}
all_calls=$(enable_text "${points[@]}")
no_writes=$(enable_text posix/stdio/oc/fopen posix/stdio/oc/fclose posix/io/dir/rename \
  posix/io/oc/open posix/io/oc/close posix/io/sync/fsync)
# A program whose AddressSanitizer is a library of its own (GCC's) needs it loaded before the
# preloaded failures; clang's is inside the program, and this stays empty.
asan=$(ldd "$sim" | awk '/libasan/ {print $3}')
under_faults() {  # under_faults ENABLE-TEXT PROGRAM...
  local enable=$1
  shift
  FIU_ENABLE="$enable" FIU_CTRL_FIFO="" \
    LD_PRELOAD="$asan /usr/lib/fiu/fiu_run_preload.so /usr/lib/fiu/fiu_posix_preload.so" "$@"
}

# 1. fault-check switches the failures itself.
for seed in $(seq 1 "$runs"); do
  if ! LD_PRELOAD="$asan /usr/lib/fiu/fiu_posix_preload.so" "$bin/fault-check" "$seed" 150 \
    > "$work/fault-check" 2>&1; then
    cat "$work/fault-check"
    exit 1
  fi
done

# 2. Whole programs under random failures: a failed expectation (status 1) is the failures'
# doing, as is an exception a test's own reading of a file throws (gtest reports it as a
# failure; fault-check, which catches nothing, finds those the plugin throws); a signal, a
# terminate or a sanitizer's report (86) is not.
with_reads=$(enable_text "${points[@]}" posix/io/rw/read)
survives() {  # survives NAME PROGRAM...
  local name=$1 status=0
  shift
  under_faults "$with_reads" "$@" > "$work/whole" 2>&1 || status=$?
  if [ "$status" -gt 1 ] || grep -qE "AddressSanitizer|runtime error|terminate called" "$work/whole"; then
    echo "fault-injection: $name under failing file calls ended with status $status"
    grep -E -A20 "AddressSanitizer|runtime error|terminate called" "$work/whole" | head -40 || tail -20 "$work/whole"
    exit 1
  fi
}
# The death test that kills a write in a forked child is left out here: GoogleTest's own reading
# of the child's pipe aborts the whole program when a read or close on it fails, which says
# nothing of the plugin (it runs, with working file calls, in the test pass).
for seed in $(seq 1 "$runs"); do
  survives "the storage tests" "$bin/ostrel_plugin_tests" \
    --gtest_filter='StorageTest.*:-StorageTest.KillMidWriteLeavesThePreviousFileWhole'
  survives "the history tests" "$bin/ostrel_history_tests"
  RANDOM_PLAY_NO_SHORTENING=1 survives "random play from seed $((seed * 10))" \
    "$bin/random-play" --fast 5 200 $((seed * 10))
done

# 3. The simulator's tour.
printf 'sim_wait 1\nsim_expect_stored cfg/Ostrel.cfg 13\n' > "$work/check.cfg"
failed_writes=0
for run in $(seq 1 "$runs"); do
  data="$work/data$run"
  mkdir -p "$data"
  status=0
  # The script comes on standard input, already open, so that only the plugin's files and the
  # transcript meet the failures; a line that fails then does not end the play.
  enable=$all_calls
  [ $((run % 2)) -eq 0 ] && enable=$no_writes
  under_faults "$enable" "$sim" --data "$data" - < scenarios/tour.cfg > "$work/out$run" 2>&1 ||
    status=$?
  # Failed expectations (1) and lines that could not run (2) are the failures' doing; a signal
  # is not.
  if [ "$status" -gt 2 ]; then
    echo "fault-injection: run $run ended with status $status"
    tail -20 "$work/out$run"
    exit 1
  fi
  if [ $((run % 2)) -eq 0 ]; then
    # f: a write failed, w: written again, c: a plugin loaded (a new storage, which knows
    # nothing of the failures of the one before it).
    said=$(grep -oE "PersistentStorage: (could not write|.* is written again|created)" \
      "$work/out$run" | sed -E 's/.*could not write/f/; s/.*written again/w/; s/.*created/c/' |
      tr -d '\n')
    if [[ "$said" =~ ff|ww|cw|^w ]]; then
      echo "fault-injection: run $run: a run of failed writes was not said once, or its end not said"
      exit 1
    fi
    failed_writes=$((failed_writes + $(grep -o f <<< "$said" | wc -l)))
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
echo "fault-injection: fault-check held for $runs seeds; the unit tests and random play survived" \
  "$runs passes; $runs tours ($failed_writes runs of failed storage writes reported) left every" \
  "stored file whole"
