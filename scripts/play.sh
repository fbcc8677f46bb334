#!/usr/bin/env bash
# Sets up, builds the optimised game and starts it. Options are passed to the game (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release
headless=0
for a in "$@"; do [ "$a" = "--headless" ] && headless=1; done
if [ $headless -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play: there is no display here (DISPLAY is not set), so the game cannot open its window." >&2
  echo "play: run it without a window:   ./scripts/play.sh --headless --frames 600" >&2
  echo "play: or in a virtual display:   xvfb-run -s '-screen 0 800x1400x24' ./scripts/play.sh" >&2
  exit 1
fi
exec ./build/release/bin/mahjong "$@"
