#!/usr/bin/env bash
# Builds the plugin in MSVC's mode, exactly as the README's plugin-only steps say, and checks the
# DLL it makes. The compiler and linker are clang-cl and lld-link (MSVC's command line, language
# and C++ ABI), over Wine's C runtime and Windows SDK headers and libc++ (msvc-mode/ holds the
# toolchain and what bridges those to Microsoft's). In turn:
# - builds once, kept in build/msvc-mode: libc++ for the target, the small startup, the loader;
# - builds the stand-in SDK in the same mode and installs it into a temporary prefix;
# - copies the plugin's sources and build files into a folder of their own (a checkout without
#   build/) and runs the README's two cmake lines there, the Visual Studio generator swapped for
#   Ninja Multi-Config and the MSVC-mode toolchain, the README's placeholder paths for the SDK,
#   Dear ImGui's sources and {fmt}'s headers;
# - parses every source of the plugin again with two-phase name lookup (-fno-ms-compatibility),
#   and fails on GCC-only tokens (__attribute__, __builtin_*) in the lines of the plugin and the
#   SDK headers that the preprocessor keeps;
# - checks that the DLL imports Microsoft's runtime (vcruntime140, ucrtbase) and not msvcrt.dll,
#   exports exactly getPlugin, deleteMe and exports, carries the project's version, and never
#   looks for the simulator's clocks in its host program;
# - loads it under Wine with msvc-mode/loader: the exports record, getPlugin, deleteMe.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/setup.sh --windows
jobs=$(nproc)
mode=$root/msvc-mode
toolchain=$mode/toolchain.cmake
cache=$root/build/msvc-mode
deps=$root/build/windows-deps
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "msvc: $*" >&2
  exit 1
}

# Microsoft's developer prompt names the libraries' folder in LIB; so does this pass.
if [ ! -f "$cache/runtime/build.ninja" ]; then
  cmake -S "$mode" -B "$cache/runtime" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DLIBCXX_SOURCE_DIR="$deps/llvm-toolchain-14/libcxx" \
    -DOSTREL_SDK_INCLUDE_DIR="$root/pluginsdk/include" >/dev/null
fi
cmake --build "$cache/runtime" -j "$jobs" >/dev/null
export LIB=$cache/runtime/lib

cmake -S . -B "$work/sdk-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DOSTREL_SDK_ONLY=ON >/dev/null
cmake --build "$work/sdk-build" -j "$jobs" >/dev/null
cmake --install "$work/sdk-build" --prefix "$work/sdk" >/dev/null

# The README's plugin-only lines, run as they stand but for the generator and the paths.
mkdir -p "$work/plugin"
cp -r CMakeLists.txt cmake Ostrel "$work/plugin/"
mapfile -t steps < <(grep -E '^ *cmake (-S|--build) ' README.md | sed -E 's/^ +//')
[ ${#steps[@]} -eq 2 ] || fail "the README's plugin-only steps are not two cmake lines"
generator='-G "Visual Studio 17 2022" -A x64'
for placeholder in "$generator" C:/path/to/sdk C:/path/to/imgui C:/path/to/fmt/include; do
  [[ ${steps[0]} == *"$placeholder"* ]] || fail "the README's configure line has no $placeholder"
done
configure=${steps[0]/"$generator"/-G \"Ninja Multi-Config\" -DCMAKE_TOOLCHAIN_FILE=\"$toolchain\"}
configure=${configure/C:\/path\/to\/sdk/\"$work/sdk\"}
configure=${configure/C:\/path\/to\/imgui/\"$deps/imgui\"}
configure=${configure/C:\/path\/to\/fmt\/include/\"$deps/fmtlib/include\"}
(cd "$work/plugin" && eval "$configure" >/dev/null && eval "${steps[1]} -j $jobs" >/dev/null) ||
  fail "the README's plugin-only steps failed"
dll=$work/plugin/build/msvc/bin/Release/Ostrel.dll
[ -f "$dll" ] || fail "the README's steps made no $dll"

# Two-phase lookup and GCC-only tokens, over the compile commands of the plugin's own sources.
ninja -C "$work/plugin/build/msvc" -f build-Release.ninja -t compdb >"$work/compdb.json"
python3 "$mode/check-sources.py" "$work/compdb.json" "$work/plugin/Ostrel" "$work/sdk/include" \
  "$jobs" || fail "the plugin's sources fail in MSVC's mode"

imports=$(llvm-readobj-14 --coff-imports "$dll" | sed -n 's/^  Name: //p' | tr 'A-Z' 'a-z')
for runtime in vcruntime140.dll ucrtbase.dll; do
  grep -qx "$runtime" <<<"$imports" || fail "Ostrel.dll does not import $runtime"
done
! grep -qx 'msvcrt.dll' <<<"$imports" || fail "Ostrel.dll imports msvcrt.dll"
exports=$(llvm-readobj-14 --coff-exports "$dll" | sed -n 's/^  Name: //p' | grep . | sort | tr '\n' ' ')
[ "$exports" = "deleteMe exports getPlugin " ] || fail "Ostrel.dll exports $exports"

# The player's build never looks for the simulator's clocks in its host program.
! grep -aq simHost "$dll" || fail "Ostrel.dll looks for a host program's clocks"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$work/plugin/build/msvc/CMakeCache.txt")
mkdir -p "$work/run/bin"
cp "$dll" "$work/sdk/bin/pluginsdk.dll" "$cache/runtime/ostrel-load.exe" "$work/run/bin/"
# A module that hangs in its load or its deleter (a lock never initialised, say) fails in time.
loaded=$(cd "$work/run/bin" && WINEPREFIX=$cache/wineprefix timeout 120 \
  bash "$root/scripts/wine-run.sh" ./ostrel-load.exe Ostrel.dll | tr -d '\r') ||
  fail "ostrel-load did not finish: $loaded"
echo "$loaded" | sed 's/^/msvc: /'
grep -qx "record: api [0-9]*, file Ostrel/Ostrel.cpp, class Ostrel, name Ostrel, version $version, type 1" \
  <<<"$loaded" || fail "the exports record is not Ostrel's"
grep -qx "file version: $version" <<<"$loaded" || fail "the version resource is not $version"
echo "msvc: Ostrel.dll built with the README's steps in MSVC's mode; imports $(echo $imports | tr '\n' ' ')"
