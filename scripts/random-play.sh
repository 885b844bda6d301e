#!/usr/bin/env bash
# Long random-play campaigns against the independent model, on an optimised build.
#   bash scripts/random-play.sh SESSIONS STEPS [FIRST_SEED]
#   bash scripts/random-play.sh --replay SCRIPT   plays a shortened script in ostrel-sim, a fresh
#                                                 process for each part after a "// restart" line,
#                                                 all on one data folder
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release --target random-play ostrel-sim Ostrel >/dev/null
if [[ "${1:-}" == "--replay" ]]; then
    script="$2"
    work="$(mktemp -d)"
    trap 'rm -rf "$work"' EXIT
    awk -v dir="$work" 'BEGIN { part = 1 } /^\/\/ restart$/ { part++; next } { print > (dir "/part" part ".cfg") }' "$script"
    for part in $(ls "$work"/part*.cfg | sort -V); do
        build/release/bin/ostrel-sim --data "$work/data" "$part"
    done
    exit 0
fi
exec nice -n 10 build/release/bin/random-play "$@"
