"""Checks what `rtctl watch --json --save` recorded against `itinerix-plan --json`.

Usage: published_matches_plan.py PUBLISHED.jsonl PLAN.json [--avoid-area ID]...
Exactly one path and one status must have been published; the path must equal
the offline planner's and the status be Itinerix:SUCCESS. An area named with
--avoid-area must not be on the offline route.
"""
import argparse
import json
import sys

parser = argparse.ArgumentParser()
parser.add_argument("published")
parser.add_argument("plan")
parser.add_argument("--avoid-area", type=int, action="append", default=[])
args = parser.parse_args()

published = [json.loads(line) for line in open(args.published)]
plan = json.load(open(args.plan))
paths = [s["data"] for s in published if s["port"] == "path"]
messages = [s["data"] for s in published if s["port"] == "message"]
failures = []
if plan["status"] != "Planned":
    failures.append("itinerix-plan did not plan: %s" % plan["status"])
for area in args.avoid_area:
    if area in plan.get("route", []):
        failures.append("the route crosses area %d: %s" % (area, plan["route"]))
if len(paths) != 1 or len(messages) != 1:
    failures.append("expected one path and one status, got %d and %d" % (len(paths), len(messages)))
elif paths[0] != plan["path"]:
    failures.append("published path %s differs from itinerix-plan's %s" % (paths[0], plan["path"]))
if messages and messages[0] != "Itinerix:SUCCESS":
    failures.append("status %r" % messages[0])
for failure in failures:
    print("FAIL: " + failure)
sys.exit(1 if failures else 0)
