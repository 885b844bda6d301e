#!/usr/bin/env bash
# Builds what the simulator needs (ostrel-sim and the plugin module, optimised) and plays its
# default session, or the arguments given. What it is doing, and the build's progress, go to
# standard error; the transcript goes to standard output. Paths among the arguments (scripts,
# --data, --screenshots) are taken from the folder the command is run in.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
say() { echo "play: $*" >&2; }

say "checking the Debian packages the build needs"
bash "$root/scripts/setup.sh" >&2
(
  cd "$root"
  say "configuring build/release"
  cmake --preset release >/dev/null
  say "building the simulator and the plugin (a few minutes the first time)"
  cmake --build --preset release --target ostrel-sim Ostrel -j "$(nproc)" >&2
)
say "playing"
# Pictures the session takes land in the repository's out/screenshots unless another
# --screenshots is given.
exec "$root/build/release/bin/ostrel-sim" --screenshots "$root/out/screenshots" "$@"
