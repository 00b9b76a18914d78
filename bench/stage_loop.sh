#!/usr/bin/env bash
# Memory over many visits to a search stage: the map, case 1, its first stage drawn once, back to the
# map, N times, headless through the game's own scripted play; prints the peak resident size. A run
# of 20 and one of 200 visits should peak alike (memory follows the running screen).
# Usage: bench/stage_loop.sh FIVECASES_BINARY ASSET_DIR [VISITS]
set -euo pipefail
game=$1
assets=$2
visits=${3:-200}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{
  echo "wait 3.6"
  echo "tap 518.97 346.95"   # Play
  echo "wait 1.5"
  for _ in $(seq 1 "$visits"); do
    echo "tap 240.44 437.83" # case 1 on the map
    echo "wait 1.5"
    echo "tap 290 412"       # its first stage
    echo "wait 1.5"
    echo "screenshot $work/stage.png"
    echo "back"              # straight back to the map
    echo "wait 0.1"
  done
  echo "state"
} > "$work/script.txt"
SDL_VIDEODRIVER=dummy /usr/bin/time -f "%M" -o "$work/rss" \
  "$game" --headless --assets "$assets" --data-dir "$work" --script "$work/script.txt" > "$work/state.txt" 2> /dev/null
grep -q '"id":"Map_Screen"' "$work/state.txt" || grep -q '"id": *"Map_Screen"' "$work/state.txt" ||
  { echo "the visits did not end on the map:"; tail -c 300 "$work/state.txt"; exit 1; }
echo "$visits visits to a search stage: peak resident size $(cat "$work/rss") KB"
