#!/usr/bin/env bash
# Fuzzing with libFuzzer (clang 14, preset "fuzz").
#   bash scripts/fuzz.sh TARGET SECONDS [FLAG...]
#                                         a campaign on one target: console_line, loadcfg,
#                                         storage_load or script; more libFuzzer flags may follow
#                                         (-runs=1000000 stops it after a million executions)
#   bash scripts/fuzz.sh --ci SECONDS     replays every corpus, then fuzzes each target briefly,
#                                         as many targets at once as there are processors
# New inputs land in out/fuzz/TARGET (out/fuzz-ci/TARGET, emptied first, with --ci); the
# repository's corpus, fuzz/corpus/TARGET, is only read;
# a crash, hang or leak leaves its input as out/fuzz/TARGET-crash-... (or -timeout-, -leak-).
# Keep the input that showed a fault in fuzz/corpus/TARGET once it is fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
targets=(console_line loadcfg storage_load script)

if [ $# -lt 2 ] || { [ "$1" = --ci ] && [ $# -ne 2 ]; }; then
  echo "usage: bash scripts/fuzz.sh TARGET SECONDS [FLAG...] | --ci SECONDS (targets: ${targets[*]})" >&2
  exit 2
fi

cmake --preset fuzz >/dev/null
# The hosts' data folders go to a private folder, removed at the end: a host a target keeps to its
# last input leaves its folder behind. In memory where the machine has /dev/shm, since the plugin
# rewrites its storage file (a write and a rename) on every change of a stored variable.
scratch_parent=${TMPDIR:-/tmp}
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch_parent=/dev/shm
scratch=$(mktemp -d -p "$scratch_parent" ostrel-fuzz.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
build() { cmake --build --preset fuzz --target "${@/%/_fuzz}"; }

# One run of a target: an input at most 4 KiB, 10 seconds and 2 GiB; the script target with the
# dictionary of command and variable names.
run() {
  local target=$1
  shift
  local extra=()
  [ "$target" = script ] && extra+=(-dict=fuzz/script.dict)
  mkdir -p "out/fuzz/$target"
  TMPDIR=$scratch "build/fuzz/bin/${target}_fuzz" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="out/fuzz/$target-" "${extra[@]}" "$@"
}

# Runs a step (a function given a target) for every target, as many at once as the machine has
# processors, each step's output kept apart and printed whole when its batch ends; fails when one
# of them failed.
each_target() {  # each_target FUNCTION
  local batch=() status=0
  local logs
  logs=$(mktemp -d -p "$scratch" logs.XXXXXX)
  flush() {
    local pids=() target
    for target in "${batch[@]}"; do
      "$1" "$target" >"$logs/$target" 2>&1 &
      pids+=($!)
    done
    for i in "${!batch[@]}"; do
      wait "${pids[$i]}" || status=1
      cat "$logs/${batch[$i]}"
    done
    batch=()
  }
  for target in "${targets[@]}"; do
    batch+=("$target")
    [ "${#batch[@]}" -ge "$(nproc)" ] && flush "$1"
  done
  [ "${#batch[@]}" -eq 0 ] || flush "$1"
  return "$status"
}
replay() {
  echo "fuzz: replaying fuzz/corpus/$1"
  run "$1" -runs=0 "fuzz/corpus/$1"
}
campaign() {  # a fresh campaign of CAMPAIGN_SECONDS on the target, from the repository's corpus
  echo "fuzz: $1 for $campaign_seconds seconds"
  rm -rf "out/fuzz-ci/$1"
  mkdir -p "out/fuzz-ci/$1"
  run "$1" -max_total_time="$campaign_seconds" -print_final_stats=1 "out/fuzz-ci/$1" \
    "fuzz/corpus/$1"
}

if [ "$1" = --ci ]; then
  build "${targets[@]}"
  campaign_seconds=$2
  each_target replay
  each_target campaign
  exit 0
fi

target=$1
if [[ ! " ${targets[*]} " =~ " $target " ]]; then
  echo "fuzz: unknown target $target (targets: ${targets[*]})" >&2
  exit 2
fi
seconds=$2
shift 2
build "$target"
run "$target" -max_total_time="$seconds" -print_final_stats=1 "$@" "out/fuzz/$target" \
  "fuzz/corpus/$target"
