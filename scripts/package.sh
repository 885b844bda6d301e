#!/usr/bin/env bash
# Zips a Windows build of the plugin for players as Ostrel-<version>-windows.zip: Ostrel.dll, the
# player's guide (README.md) and SHA256SUMS, the version read from the DLL's own version record.
# Usage: scripts/package.sh BUILD-FOLDER|DLL [OUT-FOLDER]
#   BUILD-FOLDER holds bin/Ostrel.dll (or bin/Release/Ostrel.dll, as Visual Studio builds lay it
#   out); OUT-FOLDER defaults to out/package in the repository. Prints the zip's path.
#   A build of the whole tree also makes bin/OstrelSystemClock.dll, the same plugin built never to
#   look for the clocks a simulator exports: that one is packaged (as Ostrel.dll) when it is there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: scripts/package.sh BUILD-FOLDER|DLL [OUT-FOLDER]" >&2
  exit 2
fi
dll=$1
if [ -d "$dll" ]; then
  for candidate in "$dll/bin/OstrelSystemClock.dll" "$dll/bin/Ostrel.dll" \
    "$dll/bin/Release/Ostrel.dll"; do
    if [ -f "$candidate" ]; then
      dll=$candidate
      break
    fi
  done
fi
if [ ! -f "$dll" ]; then
  echo "package: no Ostrel.dll in $1" >&2
  exit 1
fi
# A whole tree's bin/Ostrel.dll is the simulator's, which looks for a host program's clocks.
if grep -aq simHost "$dll"; then
  echo "package: $dll looks for a host program's clocks: package a plugin built alone, or a" \
    "whole tree's bin/OstrelSystemClock.dll" >&2
  exit 1
fi
out=${2:-$root/out/package}

# The version resource's strings are UTF-16: the value follows the key "FileVersion".
version=$(strings -e l "$dll" | grep -x -A1 FileVersion | sed -n 2p || true)
if ! [[ $version =~ ^[0-9]+(\.[0-9]+){3}$ ]]; then
  echo "package: $dll carries no file version record" >&2
  exit 1
fi

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp "$dll" "$stage/Ostrel.dll"
cp "$root/README.md" "$stage/README.md"
(cd "$stage" && sha256sum Ostrel.dll README.md >SHA256SUMS)
mkdir -p "$out"
zip_file=$(cd "$out" && pwd)/Ostrel-$version-windows.zip
rm -f "$zip_file"
(cd "$stage" && zip -q -X "$zip_file" Ostrel.dll README.md SHA256SUMS)
echo "$zip_file"
