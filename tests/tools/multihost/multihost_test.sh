#!/usr/bin/env bash
# Four hosts in network namespaces of the test's own on one bridge (itself in
# a namespace, so the machine's own network is untouched): a name server,
# a map host (AreaMapServerComp), a planner host (ItinerixComp) and a robot
# host (rtctl as the robot), each with its own address and, where tc netem
# works, 20 ms of delay per link. The map server connects itself through the
# naming service, the robot's tools call back on the robot's own address,
# and the published path equals itinerix-plan's for the same query.
# Needs root and ip netns; exits 77 (skipped) where namespaces cannot be made.
#
#   multihost_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build_dir=$2
itinerix="$build_dir/src/component/ItinerixComp"
mapserver="$build_dir/tools/mapserver/AreaMapServerComp"
rtctl_bin="$build_dir/tools/rtctl/rtctl"
plan_bin="$build_dir/tools/plan/itinerix-plan"
map="$source_dir/examples/maps/office.json"

skip() { echo "SKIPPED: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "network namespaces need root"
command -v ip >/dev/null || skip "no ip command (iproute2)"

tag="itx$$"
switch="${tag}sw"
hosts=(names map plan bot)
net="10.231.$(( $$ % 200 + 20 ))"
work=$(mktemp -d "${TMPDIR:-/tmp}/itinerix-multihost.XXXXXX")
pids=()
made=()

cleanup() {
  local pid ns
  for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
  done
  for ns in "${made[@]}"; do ip netns del "$ns" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

in_ns() { local ns=$1; shift; ip netns exec "$ns" "$@"; }

ip netns add "$switch" 2>/dev/null || skip "ip netns add is not permitted here"
made+=("$switch")
in_ns "$switch" ip link add br0 type bridge
in_ns "$switch" ip link set br0 up
delay=no
for i in "${!hosts[@]}"; do
  ns="${tag}${hosts[$i]}"
  ip netns add "$ns"
  made+=("$ns")
  in_ns "$ns" ip link set lo up
  in_ns "$ns" ip link add eth0 type veth peer name "p$i" netns "$switch"
  in_ns "$switch" ip link set "p$i" master br0 up
  in_ns "$ns" ip addr add "$net.$((i + 1))/24" dev eth0
  in_ns "$ns" ip link set eth0 up
  if in_ns "$ns" tc qdisc add dev eth0 root netem delay 10ms 2>/dev/null; then delay=yes; fi
done
echo "hosts on $net.0/24, netem delay: $delay"
names_ns="${tag}names"; map_ns="${tag}map"; plan_ns="${tag}plan"; bot_ns="${tag}bot"
ns_addr="$net.1:2809"

# shellcheck source=SCRIPTDIR/../../../scripts/lib/services.sh
source "$source_dir/scripts/lib/services.sh"
# Every call bounded, so that a wait_for loop stays within its own limit.
rtctl() { in_ns "$bot_ns" "$rtctl_bin" --ns "$ns_addr" --timeout 5 "$@"; }
fail() { echo "FAIL: $*"; for f in "$work"/*.log; do echo "--- $f"; cat "$f"; done; exit 1; }

mkdir -p "$work/names"
# Started as "ip netns exec", which becomes the program: the pids are theirs.
ip netns exec "$names_ns" omniNames -start 2809 -datadir "$work/names" \
  -ORBendPoint "giop:tcp:$net.1:2809" >"$work/omniNames.log" 2>&1 &
pids+=("$!")
wait_for 10 rtctl list || fail "the naming service does not answer"

(cd "$work" && exec ip netns exec "$plan_ns" "$itinerix" -f "$source_dir/rtc.conf" \
  -o "corba.endpoints: $net.3" -o "corba.nameservers: $ns_addr") >"$work/ItinerixComp.log" 2>&1 &
pids+=("$!")
wait_for 20 rtctl show Itinerix0 state || fail "Itinerix0 did not register"

(cd "$work" && exec ip netns exec "$map_ns" "$mapserver" -f "$source_dir/tools/mapserver/mapserver.conf" \
  -o "corba.endpoints: $net.2" -o "corba.nameservers: $ns_addr" \
  -o "MapServer.AreaMapServer.conf.default.map_file: $map" \
  -o "manager.components.preconnect: AreaMapServer0.AreaInfoService?port=rtcname://$ns_addr/*/Itinerix0.AreaInfoService") \
  >"$work/AreaMapServerComp.log" 2>&1 &
pids+=("$!")
service_connected() { rtctl show Itinerix0 ports | grep -q "AreaInfoService .* 1 connection$"; }
wait_for 20 service_connected || fail "the map server did not connect its service"
rtctl activate Itinerix0 >/dev/null || fail "activating Itinerix0"

# The robot's tools: their ports listen on the robot's own address.
ip netns exec "$bot_ns" "$rtctl_bin" --ns "$ns_addr" watch Itinerix0:path Itinerix0:message \
  --count 1 --wait 30 --save "$work/published.jsonl" >"$work/watch.log" 2>&1 &
watch_pid=$!
pids+=("$watch_pid")
wait_for 20 grep -q "rtctl: watching" "$work/watch.log" || fail "the watch did not connect"
rtctl send-start Itinerix0 2,12 >/dev/null || fail "send-start"
rtctl send-goal Itinerix0 44,12,0 >/dev/null || fail "send-goal"
wait "$watch_pid" || fail "the watch ended without the path and the status"

"$plan_bin" --map "$map" --start 2,12 --goal 44,12,0 --json >"$work/plan.json" 2>/dev/null
python3 "$source_dir/tests/tools/support/published_matches_plan.py" "$work/published.jsonl" "$work/plan.json" \
  || fail "the published path is not the offline one"
echo "PASS: path and status across four hosts equal the one-host plan"
