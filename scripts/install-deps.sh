#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Quorvel needs.
# Does nothing when all of them are already present.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  fonts-wqy-microhei
  libbenchmark-dev
  clang libclang-rt-14-dev clang-format clang-tidy
  xvfb xdotool xclip x11-utils imagemagick openbox libxcb1-dev
  dbus-daemon ibus ibus-libpinyin
  hyperfine time
  desktop-file-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null | grep -qx installed; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
