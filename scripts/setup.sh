#!/usr/bin/env bash
# Orvane set-up: installs what is missing (Debian packages), builds, and then
#   run   starts the program
#   test  runs every test
#   build only builds
set -euo pipefail
cd "$(dirname "$0")/.."

mode="${1:-run}"
build_dir="${ORV_BUILD_DIR:-build}"
packages=(build-essential cmake ninja-build ccache pkg-config
          qt6-base-dev libqt6sql6-sqlite qt6-svg-dev qt6-multimedia-dev
          libgtest-dev libbenchmark-dev
          fonts-liberation fonts-dejavu-core sqlite3 xvfb xauth ngspice)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build() {
  local jobs
  jobs="$(nproc)"
  # ORV_WERROR=ON (as CI sets it) makes compiler warnings errors.
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORV_WERROR="${ORV_WERROR:-OFF}" >/dev/null
  # Starting the program needs only the program; the tests need everything.
  if [ "$mode" = run ]; then
    cmake --build "$build_dir" -j "$jobs" --target orvane
  else
    cmake --build "$build_dir" -j "$jobs"
  fi
}

install_missing
build
case "$mode" in
  run)
    exec "$build_dir/bin/orvane" ;;
  test)
    export QT_QPA_PLATFORM=offscreen
    ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" ;;
  build) ;;
  *) echo "usage: $0 [run|test|build]" >&2; exit 2 ;;
esac
