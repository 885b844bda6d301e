#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build, the tests and the simulator need; with
# --windows also what only the Windows build and its package need: the cross compiler, Wine, zip
# and two Debian source packages. Idempotent and quiet when everything is present; runs apt-get
# update only when it must install.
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

# The Windows build compiles Dear ImGui, Google Benchmark and {fmt} from Debian's source packages,
# the same versions as libimgui-dev, libbenchmark-dev and libfmt-dev. They come through a private apt configuration
# under build/ (its own source list, package lists and cache), leaving the machine's own apt
# sources alone.
deps=build/windows-deps
fetch_source() {  # fetch_source SOURCE-PACKAGE BINARY-PACKAGE FILE-THAT-PROVES-IT
  [ -f "$deps/$1/$3" ] && return 0
  echo "setup: fetching Debian's $1 source package for the Windows build"
  local version apt_dir apt_options
  version=$(dpkg-query -W -f='${source:Version}' "$2")
  apt_dir=$(pwd)/$deps/apt
  mkdir -p "$apt_dir/sources" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" \
    "$deps/download"
  printf '%s\n' "Types: deb-src" "URIs: http://deb.debian.org/debian" "Suites: bookworm" \
    "Components: main" "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" \
    >"$apt_dir/sources/debian-src.sources"
  apt_options=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt_dir/sources"
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
    -o "Debug::NoLocking=1" -o "APT::Sandbox::User=root")
  [ -n "$(ls -A "$apt_dir/lists" | grep -v partial)" ] || apt-get "${apt_options[@]}" update -qq
  (cd "$deps/download" && apt-get "${apt_options[@]}" source -qq --download-only "$1=$version")
  rm -rf "${deps:?}/$1"
  dpkg-source --no-check --skip-patches -x "$deps/download/$1_${version#*:}.dsc" "$deps/$1" \
    >/dev/null
  rm -f "$deps/$1"_*.tar.*  # the copies dpkg-source leaves beside what it unpacked
}
if $windows; then
  fetch_source imgui libimgui-dev imgui.cpp
  fetch_source benchmark libbenchmark-dev CMakeLists.txt
  fetch_source fmtlib libfmt-dev src/format.cc
fi
