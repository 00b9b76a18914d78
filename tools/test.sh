#!/usr/bin/env bash
# Installs what is needed, builds with zero warnings and runs every test.
#   bash tools/test.sh              the normal build, in build/
#   bash tools/test.sh --sanitize   the same with AddressSanitizer and UndefinedBehaviorSanitizer, in build-asan/
# The normal run also builds the browser version and plays it in headless Chromium (tests/web/run.sh);
# the sanitizers have no meaning for the WebAssembly build, so --sanitize leaves that step out.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

build=build
# The tests, the benchmarks and -Werror are off for a plain configure (a packager's build); they are
# named here explicitly, also because play.sh configures the same build/ and a cached option sticks.
flags=(-DFIVECASES_TESTS=ON -DFIVECASES_WERROR=ON -DFIVECASES_BENCH=ON)
if [ "${1:-}" = "--sanitize" ]; then
  build="build-asan"
  flags=(-DFIVECASES_TESTS=ON -DFIVECASES_WERROR=ON -DFIVECASES_SANITIZE=ON -DFIVECASES_BENCH=OFF
    -DCMAKE_BUILD_TYPE=Debug)
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
jobs=$(nproc)
cmake -S . -B "$build" "${flags[@]}"
cmake --build "$build" -j"$jobs"
ctest --test-dir "$build" --output-on-failure -j"$jobs" --timeout 300
if [ "${1:-}" != "--sanitize" ]; then
  bash tests/web/run.sh
fi
