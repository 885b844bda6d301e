#!/usr/bin/env bash
# Builds the plugin alone against an installed SDK: installs the pluginsdk of the Windows build
# into a temporary prefix, copies only the plugin's sources and build files into a folder of their
# own (nothing of the host, the simulator or the tests), and builds Ostrel.dll there, unoptimised:
# what it checks is that the plugin builds from the installed SDK alone, and the Windows build
# already compiles the same sources optimised.
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install build/windows --prefix "$work/sdk" >/dev/null
mkdir -p "$work/plugin"
cp -r CMakeLists.txt cmake Ostrel "$work/plugin/"
launcher=()
if [ -n "${CCACHE_DIR:-}" ]; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$work/plugin" -B "$work/build" -G Ninja "${launcher[@]}" \
  -DCMAKE_TOOLCHAIN_FILE="$work/plugin/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG=-O0 -DCMAKE_C_FLAGS_DEBUG=-O0 \
  -DOSTREL_SDK_DIR="$work/sdk" -DOSTREL_TESTS=OFF -DOSTREL_BENCH=OFF -DOSTREL_IMGUI_SOURCE_DIR="$PWD/build/windows-deps/imgui" \
  -DOSTREL_FMT_SOURCE_DIR="$PWD/build/windows-deps/fmtlib" \
  >/dev/null
cmake --build "$work/build" --target Ostrel
test -f "$work/build/bin/Ostrel.dll"
echo "check-sdk-install: Ostrel.dll built against the pluginsdk installed in a temporary prefix"
