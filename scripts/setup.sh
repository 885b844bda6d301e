#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build, the tests and the simulator need; with
# --windows also what only the Windows builds and the package need: the cross compiler, Wine, zip,
# the MSVC-mode pass's clang-cl, lld-link and Wine's headers, and four Debian source packages.
# Idempotent and quiet when everything is present; runs apt-get update only when it must install.
set -euo pipefail
cd "$(dirname "$0")/.."

windows=false
case "${1:-}" in
  --windows) windows=true ;;
  "") ;;
  *)
    echo "usage: scripts/setup.sh [--windows]" >&2
    exit 2
    ;;
esac

packages=(
  g++ clang cmake ninja-build pkg-config clang-format clang-tools jq
  libclang-rt-14-dev
  libimgui-dev libstb-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libgl-dev libgl1-mesa-dri libedit-dev
  xvfb xauth xdotool imagemagick
  fiu-utils tzdata
)
if $windows; then
  packages+=(mingw-w64 wine wine64 dpkg-dev zip unzip)
  # The MSVC-mode pass: clang-cl, lld-link, llvm-lib/llvm-rc/llvm-mt, libc++'s headers, and Wine's
  # C runtime and Windows SDK headers with its import libraries; python3 for its source checks.
  packages+=(clang-tools-14 lld-14 llvm-14 libc++-14-dev libwine-dev python3)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]} (a few minutes the first time)"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The Windows builds compile Dear ImGui, Google Benchmark and {fmt} from Debian's source packages,
# the same versions as libimgui-dev, libbenchmark-dev and libfmt-dev, and the MSVC-mode pass
# compiles libc++ from llvm-toolchain-14's. They come through a private apt configuration under
# build/ (its own source list, package lists and cache), leaving the machine's own apt sources
# alone: its source list is the machine's own Debian sources, the same addresses as deb-src.
deps=build/windows-deps
apt_dir=$(pwd)/$deps/apt
apt_options=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt_dir/sources"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
  -o "Debug::NoLocking=1" -o "APT::Sandbox::User=root")
source_lists() {  # writes the machine's binary-package sources as source-package ones
  rm -rf "$apt_dir/sources"
  mkdir -p "$apt_dir/sources" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  local f n=0
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    n=$((n + 1))
    sed -E 's/^Types:.*/Types: deb-src/' "$f" >"$apt_dir/sources/$n-$(basename "$f")"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    n=$((n + 1))
    sed -nE 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >"$apt_dir/sources/$n-$(basename "$f")"
  done
}
download_source() {  # download_source SOURCE-PACKAGE BINARY-PACKAGE: prints the .dsc's path
  local version
  version=$(dpkg-query -W -f='${source:Version}' "$2")
  if [ ! -f "$deps/download/$1_${version#*:}.dsc" ]; then
    mkdir -p "$deps/download"
    # apt's own output goes to the error stream: this function's output is the path alone. Lists
    # fetched before an upgrade of the package may not know its version: refreshed once then.
    if [ -z "$(ls -A "$apt_dir/lists" 2>/dev/null | grep -v partial)" ]; then
      source_lists
      apt-get "${apt_options[@]}" update -qq >&2
    fi
    if ! (cd "$deps/download" &&
      apt-get "${apt_options[@]}" source -qq --download-only "$1=$version" >&2); then
      source_lists
      apt-get "${apt_options[@]}" update -qq >&2
      (cd "$deps/download" && apt-get "${apt_options[@]}" source -qq --download-only "$1=$version" >&2) ||
        return 1  # errexit does not hold inside the caller's $(...)
    fi
  fi
  echo "$deps/download/$1_${version#*:}.dsc"
}
fetch_source() {  # fetch_source SOURCE-PACKAGE BINARY-PACKAGE FILE-THAT-PROVES-IT
  [ -f "$deps/$1/$3" ] && return 0
  echo "setup: fetching Debian's $1 source package for the Windows build"
  local dsc
  dsc=$(download_source "$1" "$2")
  rm -rf "${deps:?}/$1"
  dpkg-source --no-check --skip-patches -x "$dsc" "$deps/$1" >/dev/null
  rm -f "$deps/$1"_*.tar.*  # the copies dpkg-source leaves beside what it unpacked
}
# Of llvm-toolchain-14's sources the MSVC-mode pass compiles libc++'s own sources alone (its
# headers are the installed libc++-14-dev's): only libcxx/src is unpacked from the upstream tarball.
fetch_libcxx_source() {
  [ -f "$deps/llvm-toolchain-14/libcxx/src/algorithm.cpp" ] && return 0
  echo "setup: fetching Debian's llvm-toolchain-14 source package for the MSVC-mode pass"
  local dsc tarball top
  dsc=$(download_source llvm-toolchain-14 libc++-14-dev)
  tarball=$(ls "${dsc%-*}".orig.tar.*)  # the upstream tarball of that version alone
  top=$(basename "$tarball")
  top=${top%.orig.tar.*}
  rm -rf "${deps:?}/llvm-toolchain-14" "$deps/llvm-unpack"
  mkdir -p "$deps/llvm-unpack"
  tar -xf "$tarball" -C "$deps/llvm-unpack" "$top/libcxx/src"
  mv "$deps/llvm-unpack/$top" "$deps/llvm-toolchain-14"
  rm -rf "$deps/llvm-unpack"
}
if $windows; then
  fetch_source imgui libimgui-dev imgui.cpp
  fetch_source benchmark libbenchmark-dev CMakeLists.txt
  fetch_source fmtlib libfmt-dev src/format.cc
  fetch_libcxx_source
fi
