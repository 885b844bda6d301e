#!/usr/bin/env bash
# Checks the format, builds under AddressSanitizer and UndefinedBehaviorSanitizer and runs every
# test, then builds and runs them once more with clang so the sources stay portable; last, replays
# the fuzz targets' corpora and fuzzes each target for a few seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/format.sh --check
cmake --preset test
cmake --build --preset test -j "$(nproc)"
ctest --preset test -j "$(nproc)"
cmake --preset clang
cmake --build --preset clang -j "$(nproc)"
ctest --preset clang -j "$(nproc)"
bash scripts/fuzz.sh --ci 15
