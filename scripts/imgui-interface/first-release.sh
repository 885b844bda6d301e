#!/usr/bin/env bash
# Helps to add a name to names.txt: prints, for each word given, the oldest release of Dear
# ImGui whose changelog mentions it, with that line, or "1.40" when no release mentions it (the
# changelog starts with 1.40; older names are in every release since). The changelog is the one of
# Debian's imgui source package, which `bash scripts/setup.sh --windows` unpacks. Read the line
# it prints: a mention can be a fix of something older, and a rename names the old word too.
#
# Usage: bash scripts/imgui-interface/first-release.sh WORD...   e.g. AddRectFilled IsRectVisible
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
changelog=$root/build/windows-deps/imgui/docs/CHANGELOG.txt
if [ ! -f "$changelog" ]; then
  echo "first-release: no $changelog (run bash scripts/setup.sh --windows)" >&2
  exit 2
fi
for word in "$@"; do
  awk -v word="$word" '
    /^ VERSION [0-9]/ { release = $2 }
    release != "" && index($0, word) { oldest = release; line = $0 }
    END {
      if (oldest == "") print word "\t1.40\t(not in the changelog)"
      else { sub(/^[ \t]+/, "", line); print word "\t" oldest "\t" line }
    }' "$changelog"
done
