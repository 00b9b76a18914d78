#!/usr/bin/env bash
# End to end in a real window: start the game under Xvfb, click Play with the mouse once the window
# says it is ready, and compare a screenshot of the window with the case map as the headless backend
# draws it.
#   window_play.sh FIVECASES_BINARY ASSET_DIR
set -euo pipefail
game=$1
assets=$2

if [ "${3:-}" = "--inside-display" ]; then
  work=$4
  export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11
  "$game" --assets "$assets" --data-dir "$work/data" 2> "$work/game.log" &
  pid=$!
  trap 'kill "$pid" 2>/dev/null || true' EXIT
  for _ in $(seq 1 600); do
    grep -q "window ready" "$work/game.log" && break
    sleep 0.05
  done
  grep -q "window ready" "$work/game.log" || { echo "the window never became ready"; cat "$work/game.log"; exit 1; }
  # Under load game time runs behind the wall clock (a frame advances it by at most 0.1 s), so
  # rather than guessing how long the Play button takes to slide in, click until the window shows the
  # case map. Clicking the same spot on the map does nothing, so a click too many is harmless.
  total=$((1024 * 768))
  for _ in $(seq 1 40); do
    # Design (519, 347) is window pixel (519, 768 - 347) on a 1024 x 768 window.
    xdotool mousemove 519 421 click 1
    sleep 1
    import -window root "$work/window.png"
    differing=$(/usr/bin/compare -metric AE -fuzz 6% "$work/window.png" "$work/reference.png" null: 2>&1 || true)
    echo "pixels differing from the headless case map: $differing of $total"
    if [ "${differing%%.*}" -lt $((total / 50)) ]; then
      touch "$work/matched"
      break
    fi
  done
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The reference: the same clicks, headless.
cat > "$work/reference.txt" <<'SCRIPT'
wait 4
tap 519 347
wait 2
screenshot REFERENCE
state
SCRIPT
sed -i "s|REFERENCE|$work/reference.png|" "$work/reference.txt"
"$game" --headless --assets "$assets" --data-dir "$work/ref-data" --script "$work/reference.txt" > "$work/ref-state.txt"
grep -q '"screen":"Map_Screen"' "$work/ref-state.txt" || { echo "headless reference is not the case map"; cat "$work/ref-state.txt"; exit 1; }

xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash "$0" "$game" "$assets" --inside-display "$work"

# GL and software rendering differ by a unit here and there; anything else is a different screen.
if [ ! -e "$work/matched" ]; then
  cp "$work/window.png" /tmp/fivecases-e2e-window.png 2>/dev/null || true
  echo "the window never showed the case map (last screenshot: /tmp/fivecases-e2e-window.png)"
  exit 1
fi
