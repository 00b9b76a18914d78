#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang (AddressSanitizer and UBSan on) in build-fuzz/ and runs
# each for SECONDS (default 60), the two side by side, over a working copy of the seed corpus.
#   bash tools/fuzz.sh [SECONDS]
# Prints each fuzzer's executions per second and total executions; fails on any crash, leak, timeout
# or sanitizer report, leaving the input that caused it in build-fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
bash tools/install-deps.sh clang libclang-rt-14-dev

build=build-fuzz
cmake -S tests/fuzz -B "$build" -DCMAKE_CXX_COMPILER=clang++ > /dev/null
cmake --build "$build" -j"$(( $(nproc) < 8 ? $(nproc) : 8 ))"

mkdir -p "$build/artifacts"
fuzzers=(particle_description script_line)
# Script lines are short: longer inputs only repeat lines and slow the runs down.
declare -A max_len=([particle_description]=8192 [script_line]=1024)
pids=()
for name in "${fuzzers[@]}"; do
  # The working corpus grows with what the fuzzer finds; the repository keeps only the small seeds.
  mkdir -p "$build/corpus/$name"
  cp -n tests/fuzz/corpus/"$name"/* "$build/corpus/$name/" 2>/dev/null || true
  "$build/${name}_fuzzer" "$build/corpus/$name" -dict="tests/fuzz/$name.dict" \
    -max_total_time="$seconds" -timeout=10 -max_len="${max_len[$name]}" -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/${name}-" > "$build/$name.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!fuzzers[@]}"; do
  name="${fuzzers[$i]}"
  if ! wait "${pids[$i]}"; then
    status=1
    echo "fuzz $name: FAILED, see $build/$name.log and $build/artifacts/" >&2
    tail -n 40 "$build/$name.log" >&2
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$name.log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$build/$name.log")
  echo "fuzz $name: ${runs:-?} executions in ${seconds} s, ${rate:-?} per second"
done
exit "$status"
