#!/usr/bin/env bash
# Checks the format, builds with clang under AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test and a short pass of the simulator with failing file calls, then builds and runs
# the tests once more under ThreadSanitizer, and once as Windows programs (GCC, mingw-w64) under
# Wine; checks the plugin's Dear ImGui names against the loader's release, builds the plugin alone
# against an installed SDK and in MSVC's mode (clang-cl), and packages it; last, replays the fuzz
# targets' corpora and fuzzes each target for a few seconds.
# Each stage opens with a heading line; the run ends with one closing line,
# "test: N passed, N failed": each test of a ctest run counts once, any other stage counts once.
# The first stage that fails ends the run, and the script then exits with 1.
set -uo pipefail
cd "$(dirname "$0")/.."

passed=0
failed=0
stages=0
stage_log=$(mktemp)
trap 'rm -f "$stage_log"' EXIT

# The closing lines: the stages run, then the counts, always the last line printed.
finish() {
  echo
  echo "test: $stages stages run$1"
  echo "test: $passed passed, $failed failed"
  [ "$failed" -eq 0 ] && exit 0
  exit 1
}

# stage NAME COMMAND...: a heading, then the command with its output shown as it comes.
stage() {
  local name=$1 status=0 summary
  shift
  stages=$((stages + 1))
  printf '\n==== test: stage %d: %s\n' "$stages" "$name"
  "$@" 2>&1 | tee "$stage_log" || status=$?
  # ctest's own summary, e.g. "100% tests passed, 0 tests failed out of 312".
  summary=$(grep -Eo '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$stage_log" |
    tail -n 1)
  if [ -n "$summary" ]; then
    local stage_failed stage_total
    stage_failed=$(sed -E 's/.* ([0-9]+) tests? failed.*/\1/' <<<"$summary")
    stage_total=$(sed -E 's/.* out of ([0-9]+)$/\1/' <<<"$summary")
    passed=$((passed + stage_total - stage_failed))
    failed=$((failed + stage_failed))
    # A ctest run that failed with every test passed (a crash of ctest itself) still fails.
    [ "$status" -ne 0 ] && [ "$stage_failed" -eq 0 ] && failed=$((failed + 1))
  elif [ "$status" -eq 0 ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
  fi
  [ "$status" -eq 0 ] || finish "; stage $stages ($name) failed with status $status"
}

# The package for players, made from the Windows build and checked.
package_and_check() {
  local package
  package=$(bash scripts/package.sh build/windows build/windows/package) || return
  bash scripts/check-package.sh "$package" build/windows
}

stage setup bash scripts/setup.sh
stage format bash scripts/format.sh --check
stage "configure (test)" cmake --preset test
stage "build (test)" cmake --build --preset test -j "$(nproc)"
# The plugin keeps to the Dear ImGui interface of 1.7x, the loader's release.
stage "imgui interface" bash scripts/imgui-interface/check.sh build/test
stage "ctest (test)" ctest --preset test -j "$(nproc)"
# A short pass with the system's file calls failing at random under the simulator.
stage fault-injection bash scripts/fault-injection.sh 3
# The tests once more under ThreadSanitizer: the game and interface threads, taking turns or
# running freely side by side, share nothing unguarded.
stage "configure (threads)" cmake --preset threads
stage "build (threads)" cmake --build --preset threads -j "$(nproc)"
stage "ctest (threads)" ctest --preset threads -j "$(nproc)"
# The Windows build, cross-compiled with mingw-w64: its tests and the scenarios run under Wine,
# then the plugin is built once more alone against an installed pluginsdk, and the package for
# players is made from this build and checked.
stage "setup (windows)" bash scripts/setup.sh --windows
stage "configure (windows)" cmake --preset windows
stage "build (windows)" cmake --build --preset windows -j "$(nproc)"
stage "ctest (windows)" ctest --preset windows -j "$(nproc)"
stage sdk-install bash scripts/check-sdk-install.sh
# The plugin built in MSVC's mode with the README's own steps, and loaded under Wine.
stage msvc bash scripts/msvc.sh
stage package package_and_check
stage fuzz bash scripts/fuzz.sh --ci 15
finish ""
