#!/usr/bin/env bash
# Checks the format, builds with clang under AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test and a short pass of the simulator with failing file calls, then builds and runs
# the tests once more under ThreadSanitizer, and once as Windows programs (GCC, mingw-w64) under
# Wine; last, replays the fuzz targets' corpora and fuzzes each target for a few seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/format.sh --check
cmake --preset test
cmake --build --preset test -j "$(nproc)"
bash scripts/imgui-interface/check.sh build/test  # the plugin keeps to the 1.7x Dear ImGui
ctest --preset test -j "$(nproc)"
# A short pass with the system's file calls failing at random under the simulator.
bash scripts/fault-injection.sh 3
# The tests once more under ThreadSanitizer: the game and interface threads, taking turns or
# running freely side by side, share nothing unguarded.
cmake --preset threads
cmake --build --preset threads -j "$(nproc)"
ctest --preset threads -j "$(nproc)"
# The Windows build, cross-compiled with mingw-w64: its tests and the scenarios run under Wine,
# then the plugin is built once more alone against an installed pluginsdk, and the package for
# players is made from this build and checked.
bash scripts/setup.sh --windows
cmake --preset windows
cmake --build --preset windows -j "$(nproc)"
ctest --preset windows -j "$(nproc)"
bash scripts/check-sdk-install.sh
bash scripts/msvc.sh
package=$(bash scripts/package.sh build/windows build/windows/package)
bash scripts/check-package.sh "$package" build/windows
bash scripts/fuzz.sh --ci 15
