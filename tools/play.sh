#!/usr/bin/env bash
# Installs what is needed, builds the game and its placeholder art pack, and opens the game in a window.
# Extra arguments go to the game, for example: bash tools/play.sh --assets ~/five-cases-art --fullscreen
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
# The benchmark option is left as test.sh sets it: both share build/, and turning it off here would
# quietly drop the benchmarks from the next test run's warning-free build.
cmake -S . -B build
cmake --build build -j"$(nproc)" --target fivecases placeholder_assets
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: the game needs a desktop session (or run it under xvfb-run)." >&2
  exit 1
fi
exec build/fivecases "$@"
