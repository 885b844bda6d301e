#!/usr/bin/env bash
# Checks a package made by scripts/package.sh from a Windows build: it holds exactly Ostrel.dll,
# README.md and SHA256SUMS; the checksums hold; the DLL is the build's variant that reads the
# system's clocks only (it names no host program's clocks) and the guide is the repository's; its
# name carries the project's version; and the DLL inside passes the module file tests (exports,
# imports, version record) run on it under Wine.
# Usage: scripts/check-package.sh ZIP BUILD-FOLDER
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -ne 2 ]; then
  echo "usage: scripts/check-package.sh ZIP BUILD-FOLDER" >&2
  exit 2
fi
zip_file=$1
build=$(cd "$2" && pwd)
fail() {
  echo "check-package: $zip_file: $*" >&2
  exit 1
}

contents=$(unzip -Z1 "$zip_file" | sort | tr '\n' ' ')
[ "$contents" = "Ostrel.dll README.md SHA256SUMS " ] || fail "holds $contents"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ "$(basename "$zip_file")" = "Ostrel-$version-windows.zip" ] || fail "the project's version is $version"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
unzip -q "$zip_file" -d "$unpacked"
(cd "$unpacked" && sha256sum --quiet -c SHA256SUMS) || fail "a checksum does not hold"
cmp -s "$unpacked/Ostrel.dll" "$build/bin/OstrelSystemClock.dll" ||
  fail "Ostrel.dll is not the build's variant that reads the system's clocks only"
! grep -aq simHost "$unpacked/Ostrel.dll" || fail "Ostrel.dll looks for a host program's clocks"
cmp -s "$unpacked/README.md" "$root/README.md" || fail "README.md is not the repository's"

# The tests read the file OSTREL_DLL names, as Windows spells its path.
dll=$(WINEPREFIX="$build/wineprefix" WINEDEBUG=-all winepath -w "$unpacked/Ostrel.dll" 2>/dev/null) ||
  fail "winepath cannot name the unpacked Ostrel.dll"
[ -n "$dll" ] || fail "winepath cannot name the unpacked Ostrel.dll"
OSTREL_DLL=$dll "$root/scripts/wine-run.sh" "$build/bin/ostrel_dll_tests.exe" --gtest_brief=1 >"$unpacked/tests.txt" 2>&1 ||
  {
    cat "$unpacked/tests.txt" >&2
    fail "the module file tests fail on its Ostrel.dll"
  }
echo "check-package: $(basename "$zip_file") holds Ostrel.dll $version, README.md and their checksums"
