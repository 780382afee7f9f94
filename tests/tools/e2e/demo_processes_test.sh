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

python3 - "$out/published.jsonl" "$out/plan.json" <<'PY'
import json
import sys

published = [json.loads(line) for line in open(sys.argv[1])]
plan = json.load(open(sys.argv[2]))
paths = [s["data"] for s in published if s["port"] == "path"]
messages = [s["data"] for s in published if s["port"] == "message"]
failures = []
if plan["status"] != "Planned":
    failures.append("itinerix-plan did not plan: %s" % plan["status"])
if 3 in plan["route"]:
    failures.append("the route crosses the crowded hall: %s" % plan["route"])
if len(paths) != 1 or len(messages) != 1:
    failures.append("expected one path and one status, got %d and %d" % (len(paths), len(messages)))
elif paths[0] != plan["path"]:
    failures.append("published path %s differs from itinerix-plan's %s" % (paths[0], plan["path"]))
if messages and messages[0] != "Itinerix:SUCCESS":
    failures.append("status %r" % messages[0])
for failure in failures:
    print("FAIL: " + failure)
sys.exit(1 if failures else 0)
PY
