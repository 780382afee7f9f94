#!/usr/bin/env bash
# Runs the demo's processes on loopback (naming service, AreaMapServerComp,
# ItinerixComp, rtctl; no install, no build) and checks that what Itinerix0
# published equals itinerix-plan's result for the same map and query.
#
#   demo_processes_test.sh SOURCE_DIR BUILD_DIR [DEMO OPTION...]
set -euo pipefail
source_dir=$1
build_dir=$2
shift 2
out=$(mktemp -d "${TMPDIR:-/tmp}/itinerix-e2e.XXXXXX")
trap 'rm -rf "$out"' EXIT

# --help prints the usage comment (with the synopsis) and no line of code.
help=$(timeout 10 "$source_dir/scripts/demo.sh" --help)
if ! grep -q '^  scripts/demo.sh \[' <<<"$help" || grep -qvE '^( .*|[A-Za-z(].*|)$' <<<"$help" ||
  grep -qE '^(set|root|while) ' <<<"$help"; then
  echo "FAIL: demo.sh --help printed:"
  printf '%s\n' "$help"
  exit 1
fi

# Bounded below CTest's own limit, with a signal the demo cleans up after.
timeout --signal=TERM 90 "$source_dir/scripts/demo.sh" --no-build --build-dir "$build_dir" --out "$out" "$@"

# The hall (area 3) holds 200 persons: the route goes round it.
python3 "$source_dir/tests/tools/support/published_matches_plan.py" "$out/published.jsonl" "$out/plan.json" \
  --avoid-area 3
