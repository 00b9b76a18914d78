#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments of scripted play N times (default 2000) and checks the
# store after every kill: it opens, passes SQLite's integrity check, keeps every key written before the
# kill, holds only values the game writes, and the game starts on it showing the same progress.
#   bash tools/crash.sh [N] [LANES]     LANES games run side by side (default: half the cores, at most 8)
set -euo pipefail
cd "$(dirname "$0")/.."
kills="${1:-2000}"
case "$kills" in '' | *[!0-9]*) echo "usage: bash tools/crash.sh [N] [LANES]" >&2; exit 2 ;; esac
bash tools/install-deps.sh
# Tests on, the rest as the build dir has them (test.sh and play.sh share it).
cmake -S . -B build -DFIVECASES_TESTS=ON -DFIVECASES_WERROR=ON
cmake --build build -j"$(nproc)" --target game_crash_safety_test
export FIVECASES_CRASH_KILLS="$kills"
if [ -n "${2:-}" ]; then export FIVECASES_CRASH_LANES="$2"; fi
exec build/tests/game_crash_safety_test
