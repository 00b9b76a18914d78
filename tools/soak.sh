#!/usr/bin/env bash
# The long monkey soak: builds the sanitizer tree (build-asan/, as `tools/test.sh --sanitize` does)
# and plays INPUTS random inputs (default 200000) from SEED (default 1), sampling the resident memory
# every RSS_EVERY inputs (default INPUTS/20).
#   bash tools/soak.sh [INPUTS [SEED]]
#   bash tools/soak.sh --plain [INPUTS [SEED]]   the normal build (build/), whose memory figure has no
#                                                 sanitizer quarantine in it
# Fails on any sanitizer report or a stored value the game cannot write. The game's own debug lines
# (touch-ups, misses, advertisement requests) are left out of the log, build*/soak-stderr.log.
set -euo pipefail
cd "$(dirname "$0")/.."

# The same trees and options as tools/test.sh, so neither run rebuilds the other's.
build=build-asan
flags=(-DFIVECASES_TESTS=ON -DFIVECASES_WERROR=ON -DFIVECASES_SANITIZE=ON -DFIVECASES_BENCH=OFF
  -DCMAKE_BUILD_TYPE=Debug)
if [ "${1:-}" = "--plain" ]; then
  build=build
  flags=(-DFIVECASES_TESTS=ON -DFIVECASES_WERROR=ON -DFIVECASES_BENCH=ON)
  shift
fi
inputs="${1:-200000}"
seed="${2:-1}"
rss_every="${RSS_EVERY:-$(( inputs / 20 > 0 ? inputs / 20 : 1 ))}"

bash tools/install-deps.sh
cmake -S . -B "$build" "${flags[@]}" > /dev/null
cmake --build "$build" -j"$(( $(nproc) < 8 ? $(nproc) : 8 ))" --target monkey_soak placeholder_assets
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

log="$build/soak-stderr.log"
start=$(date +%s)
status=0
"$build/tests/monkey_soak" --seed "$seed" --inputs "$inputs" --rss-every "$rss_every" \
  --assets "$build/assets" 2> >(grep -v -E '^(x==>|faluse no objects found|advertisement request)' > "$log") ||
  status=$?
wait
echo "soak: $(( $(date +%s) - start )) s wall in $build; other messages in $log"
if [ "$status" -ne 0 ]; then
  tail -n 40 "$log" >&2
fi
exit "$status"
