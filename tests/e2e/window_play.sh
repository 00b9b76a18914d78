#!/usr/bin/env bash
# End to end in a real window: start the game under Xvfb, click Play with the mouse once the window
# says it is ready, and compare a screenshot of the window with the case map as the headless backend
# draws it. Then the same as a player starts it, without --verbose: the clicks still reach the case
# map, and the terminal shows none of the debug lines the first run's log had.
#   window_play.sh FIVECASES_BINARY ASSET_DIR
set -euo pipefail
game=$1
assets=$2

if [ "${3:-}" = "--inside-display" ]; then
  work=$4
  run=$5
  export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11
  if [ "$run" = verbose ]; then
    "$game" --verbose --assets "$assets" --data-dir "$work/data-$run" 2> "$work/$run.log" &
  else
    "$game" --assets "$assets" --data-dir "$work/data-$run" 2> "$work/$run.log" &
  fi
  pid=$!
  trap 'kill "$pid" 2>/dev/null || true' EXIT
  # The ready line is debug output: only the verbose run can wait for it; the quiet run waits for the
  # window itself, and a click lost before the renderer is up is made good by the next one.
  if [ "$run" = verbose ]; then
    for _ in $(seq 1 600); do
      grep -q "window ready" "$work/$run.log" && break
      sleep 0.05
    done
    grep -q "window ready" "$work/$run.log" || { echo "the window never became ready"; cat "$work/$run.log"; exit 1; }
  else
    timeout 30 xdotool search --sync --onlyvisible --name "Five Cases" > /dev/null ||
      { echo "the window never showed"; cat "$work/$run.log"; exit 1; }
  fi
  # Under load game time runs behind the wall clock (a frame advances it by at most 0.1 s), so
  # rather than guessing how long the Play button takes to slide in, click until the window shows the
  # case map. Clicking the same spot on the map does nothing, so a click too many is harmless.
  total=$((1024 * 768))
  for _ in $(seq 1 40); do
    # Design (519, 347) is window pixel (519, 768 - 347) on a 1024 x 768 window.
    xdotool mousemove 519 421 click 1
    sleep 1
    import -window root "$work/window-$run.png"
    differing=$(/usr/bin/compare -metric AE -fuzz 6% "$work/window-$run.png" "$work/reference.png" null: 2>&1 || true)
    echo "$run: pixels differing from the headless case map: $differing of $total"
    if [ "${differing%%.*}" -lt $((total / 50)) ]; then
      touch "$work/matched-$run"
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

for run in verbose quiet; do
  xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash "$0" "$game" "$assets" --inside-display "$work" "$run"
  # GL and software rendering differ by a unit here and there; anything else is a different screen.
  if [ ! -e "$work/matched-$run" ]; then
    cp "$work/window-$run.png" /tmp/fivecases-e2e-window.png 2>/dev/null || true
    echo "$run: the window never showed the case map (last screenshot: /tmp/fivecases-e2e-window.png)"
    exit 1
  fi
done

# Both runs clicked Play; only --verbose puts the touch-up lines on the terminal.
grep -q "x==>" "$work/verbose.log" || { echo "--verbose showed no touch-up line"; cat "$work/verbose.log"; exit 1; }
if grep -E "x==>|window ready|advertisement" "$work/quiet.log"; then
  echo "the quiet window run wrote debug lines to the terminal"
  exit 1
fi
