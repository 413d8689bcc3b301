#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it: in a window where
# there is a display, otherwise headless, playing itself and writing a
# screenshot of each scene to build/shots.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPANFEAST_TESTS=OFF -DPANFEAST_BENCH=OFF
cmake --build build -j "$(nproc)"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/pan-feast "$@"
fi
mkdir -p build/shots
echo "No display: playing headless, screenshots go to build/shots"
exec build/pan-feast --headless --autoplay --shots build/shots "$@"
