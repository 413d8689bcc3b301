#!/usr/bin/env bash
# Installs the Debian 12 packages the game, its content generator and its
# tests need. Safe to run again: apt-get skips what is already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libegl1 libgles2 libgl1-mesa-dri libegl-mesa0
  libcurl4-openssl-dev rapidjson-dev libpugixml-dev libpng-dev libjpeg-dev
  libcairo2-dev libfreetype-dev libmp3lame-dev
  fonts-dejavu-core fonts-wqy-microhei fonts-tlwg-loma-ttf
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  clang libclang-rt-14-dev clang-format
  default-jdk-headless
  xvfb xauth
  nginx
)

missing=()
for package in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
