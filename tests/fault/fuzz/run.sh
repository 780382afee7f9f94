#!/usr/bin/env bash
# Builds the area-reply fuzzer with clang (libFuzzer, ASan, UBSan; the planner
# and the conversion instrumented for coverage) and runs it for a bounded time.
# Prints the executions and crashes; exits non-zero on any crash, sanitizer
# report, leak, time-out (a single input slower than 10 s) or memory blow-up.
# Usage: tests/fault/fuzz/run.sh <build-dir> <seconds>
set -euo pipefail
build=${1:?usage: run.sh <build-dir> <seconds>}
seconds=${2:?usage: run.sh <build-dir> <seconds>}
root=$(cd "$(dirname "$0")/../../.." && pwd)

cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DITINERIX_SANITIZE=ON -DITINERIX_FUZZ=ON -DITINERIX_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build "$build" --target itinerix-area-fuzzer itinerix-fuzz-seeds -j"$(nproc)" >/dev/null

corpus=$build/fuzz-corpus
artifacts=$build/fuzz-artifacts
mkdir -p "$corpus"
rm -rf "$artifacts" && mkdir -p "$artifacts"
"$build/tests/fault/fuzz/itinerix-fuzz-seeds" "$corpus"

log=$build/fuzz.log
status=0
"$build/tests/fault/fuzz/itinerix-area-fuzzer" "$corpus" \
  -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=4096 \
  -report_slow_units=2 -print_final_stats=1 -artifact_prefix="$artifacts/" \
  >"$log" 2>&1 || status=$?

executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
crashes=$(find "$artifacts" -type f | wc -l)
slow=$(grep -c '^Slowest unit' "$log" || true)
echo "fuzz: ${executions:-0} executions, $crashes crashes, $slow slow units (> 2 s), corpus $(find "$corpus" -type f | wc -l) inputs, log $log"
if [ "$status" -ne 0 ] || [ "$crashes" -ne 0 ]; then
  tail -40 "$log"
  find "$artifacts" -type f
  exit 1
fi
