#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan; the code under
# test instrumented for coverage) and runs them one after the other within a
# bounded total time: the area-map replies for two fifths of it, connector
# profiles and configuration sets, rtc.conf text and command lines, then the
# octets of data-port samples, for a fifth each. Prints each target's
# executions and crashes; exits non-zero on any crash, sanitizer report,
# leak, time-out (a single input slower than 10 s), memory blow-up, or a
# target that ran no input at all.
# Usage: tests/fault/fuzz/run.sh <build-dir> <seconds>
set -euo pipefail
build=${1:?usage: run.sh <build-dir> <seconds>}
seconds=${2:?usage: run.sh <build-dir> <seconds>}
root=$(cd "$(dirname "$0")/../../.." && pwd)

cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DITINERIX_SANITIZE=ON -DITINERIX_FUZZ=ON -DITINERIX_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build "$build" --target itinerix-area-fuzzer itinerix-properties-fuzzer \
  itinerix-config-text-fuzzer itinerix-sample-fuzzer itinerix-fuzz-seeds -j8 >/dev/null

failed=0
# target name, its share of the time in fifths
for run in area:2 properties:1 config-text:1 sample:1; do
  target=${run%%:*}
  share=$(( seconds * ${run##*:} / 5 ))
  [ "$share" -ge 1 ] || share=1
  corpus=$build/fuzz-corpus/$target
  artifacts=$build/fuzz-artifacts/$target
  mkdir -p "$corpus"
  rm -rf "$artifacts" && mkdir -p "$artifacts"
  "$build/tests/fault/fuzz/itinerix-fuzz-seeds" "$corpus" "$target" >/dev/null

  log=$build/fuzz-$target.log
  status=0
  "$build/tests/fault/fuzz/itinerix-$target-fuzzer" "$corpus" \
    -max_total_time="$share" -max_len=65536 -timeout=10 -rss_limit_mb=4096 \
    -report_slow_units=2 -print_final_stats=1 -artifact_prefix="$artifacts/" \
    >"$log" 2>&1 || status=$?

  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  executions=${executions:-0}
  crashes=$(find "$artifacts" -type f | wc -l)
  slow=$(grep -c '^Slowest unit' "$log" || true)
  echo "fuzz $target: $executions executions in ${share} s, $crashes crashes, $slow slow units (> 2 s), corpus $(find "$corpus" -type f | wc -l) inputs, log $log"
  if [ "$status" -ne 0 ] || [ "$crashes" -ne 0 ] || [ "$executions" -eq 0 ]; then
    [ "$executions" -eq 0 ] && echo "fuzz $target: no input was run"
    tail -40 "$log"
    find "$artifacts" -type f
    failed=1
  fi
done
exit "$failed"
