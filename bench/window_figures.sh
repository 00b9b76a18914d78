#!/usr/bin/env bash
# Figures of the game in a real window under Xvfb, for any build of it (nothing is asked of the game
# but its window: SDL_RenderPresent is timed by a preloaded shim, bench/present_shim.c):
#   - CPU of a screen where nothing moves (the case map, 4 s after it was opened), over 10 s, in % of
#     one core, from the process's own utime + stime in /proc/PID/stat, and its presents per second
#   - the longest time between two presents (or the click and the first present) within 1.5 s of each switch on the way main menu -> map
#     -> level select -> first search stage (each switch is a 1 s fade, so every frame is presented)
#   - cold start: launch to first present, against a bare SDL program showing one 1024 x 768 PNG
#     (bench/bare_first_picture.c), five launches of each, alternating; medians and their ratio
# Usage: bench/window_figures.sh FIVECASES_BINARY ASSET_DIR [LABEL]
# Needs xvfb-run, xdotool and a C compiler (tools/install-deps.sh installs them).
set -euo pipefail
game=$(realpath "$1")
assets=$(realpath "$2")
label=${3:-$(basename "$game")}
here=$(dirname "$(realpath "$0")")

if [ "${4:-}" = "--inside-display" ]; then
  work=$5
  export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11
  firstPresent() { # COMMAND...: milliseconds from launch to its first present
    local start log=$work/launch.log
    start=$(date +%s%3N)
    LD_PRELOAD="$work/present_shim.so" "$@" 2> "$log" &
    local launched=$!
    for _ in $(seq 1 400); do grep -q "^present " "$log" && break; sleep 0.01; done
    kill "$launched" 2>/dev/null || true
    wait "$launched" 2>/dev/null || true
    awk -v start="$start" '/^present / { printf "%d\n", $2 - start; exit }' "$log"
  }
  median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
  : > "$work/cold-game" && : > "$work/cold-bare"
  for _ in 1 2 3 4 5; do
    firstPresent "$game" --assets "$assets" --data-dir "$work/cold-data" >> "$work/cold-game"
    firstPresent "$work/bare_first_picture" "$assets/mainscreen_bg.png" >> "$work/cold-bare"
  done
  coldGame=$(median < "$work/cold-game") coldBare=$(median < "$work/cold-bare")
  echo "$label: cold start to first present: game $coldGame ms, bare $coldBare ms," \
    "game/bare = $(awk -v a="$coldGame" -v b="$coldBare" 'BEGIN { printf "%.2f", a / b }')"
  LD_PRELOAD="$work/present_shim.so" "$game" --assets "$assets" --data-dir "$work/data" 2> "$work/game.log" &
  pid=$!
  trap 'kill "$pid" 2>/dev/null || true' EXIT
  # The shim's first present line says the window is up, whatever the build logs itself.
  for _ in $(seq 1 600); do
    grep -q "^present " "$work/game.log" && break
    sleep 0.05
  done
  grep -q "^present " "$work/game.log" || { echo "the window never presented a frame"; exit 1; }
  ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
  presents() { grep -c "^present " "$work/game.log" || true; }
  click() { date +%s%3N >> "$work/clicks"; xdotool mousemove "$1" "$2" click 1; }
  hz=$(getconf CLK_TCK)
  sleep 2
  click 519 421   # Play
  sleep 4
  t0=$(ticks) p0=$(presents)
  sleep 10
  t1=$(ticks) p1=$(presents)
  echo "$label: static case map: CPU $(( (t1 - t0) * 1000 / hz / 10 / 10 )).$(( (t1 - t0) * 1000 / hz / 10 % 10 ))% of a core over 10 s," \
    "$(( (p1 - p0) / 10 )) presents per second"
  click 240 330   # case 1 on the map
  sleep 3
  click 290 356   # its first stage
  sleep 3
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  awk -v label="$label" '
    FNR == NR { clicks[++n] = $1; next }
    /^wake / { wake = $2; next }
    /^present / {
      t = $2
      start = (wake != "" && (last == "" || wake > last)) ? wake : last
      for (i = 1; i <= n; ++i)
        if (start != "" && start >= clicks[i] && t <= clicks[i] + 1500 && t - start > worst[i]) worst[i] = t - start
      last = t
    }
    END {
      names[1] = "menu -> map"; names[2] = "map -> level select"; names[3] = "level select -> stage"
      for (i = 1; i <= n; ++i) printf "%s: switch %s: longest frame %.1f ms\n", label, names[i], worst[i]
    }' "$work/clicks" "$work/game.log"
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data"
cc -O2 -shared -fPIC -o "$work/present_shim.so" "$here/present_shim.c" -ldl
# shellcheck disable=SC2046
cc -O2 -o "$work/bare_first_picture" "$here/bare_first_picture.c" $(sdl2-config --cflags --libs) -lSDL2_image
mkdir -p "$work/cold-data"
xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash "$0" "$game" "$assets" "$label" --inside-display "$work"
