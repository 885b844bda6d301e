#!/usr/bin/env bash
# Builds the optimised tree and plays the simulator's default session (or the arguments given).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" >/dev/null
# Pictures the session takes land in out/screenshots unless another --screenshots is given.
exec build/release/bin/ostrel-sim --screenshots out/screenshots "$@"
