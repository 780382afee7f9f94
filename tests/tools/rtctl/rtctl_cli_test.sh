#!/usr/bin/env bash
# rtctl against a naming service, an AreaMapServerComp and an ItinerixComp of
# its own: exit statuses and messages, one case per line, and the speed of the
# path Itinerix plans after configuration changes.
#
#   rtctl_cli_test.sh RTCTL AREAMAPSERVERCOMP MAP_FILE ITINERIXCOMP ITINERIX_CONF
set -uo pipefail
rtctl_bin=$(realpath "$1")
server_bin=$(realpath "$2")
map=$(realpath "$3")
itinerix_bin=$(realpath "$4")
itinerix_conf=$(realpath "$5")
work=$(mktemp -d "${TMPDIR:-/tmp}/rtctl-test.XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do timeout 5 tail --pid="$pid" -f /dev/null 2>/dev/null || kill -KILL "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=SCRIPTDIR/../../../scripts/lib/services.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/lib/services.sh"
port=$(free_port)
unused_port=$(free_port)
while [ "$unused_port" = "$port" ]; do unused_port=$(free_port); done
omniNames -start "$port" -datadir "$work" -ORBendPoint "giop:tcp:127.0.0.1:$port" >"$work/names.log" 2>&1 &
pids+=("$!")
ns="127.0.0.1:$port"
# The server registers its name once at start (then every 10 s).
for _ in $(seq 100); do
  "$rtctl_bin" --ns "$ns" list >/dev/null 2>&1 && break
  sleep 0.1
done
(cd "$work" && exec "$server_bin" -o "corba.endpoints: 127.0.0.1" -o "corba.nameservers: 127.0.0.1:$port" \
  -o "exec_cxt.periodic.rate: 20" -o "manager.components.preactivation: AreaMapServer0" \
  -o "MapServer.AreaMapServer.conf.default.map_file: $map") >"$work/server.log" 2>&1 &
server_pid=$!
pids+=("$server_pid")
(cd "$work" && exec "$itinerix_bin" -o "corba.endpoints: 127.0.0.1" -o "corba.nameservers: 127.0.0.1:$port" \
  -o "GlobalPlannin.Itinerix.config_file: $itinerix_conf") >"$work/itinerix.log" 2>&1 &
pids+=("$!")
for comp in AreaMapServer0 Itinerix0; do
  for _ in $(seq 100); do
    "$rtctl_bin" --ns "$ns" show $comp state >/dev/null 2>&1 && break
    sleep 0.1
  done
done

failures=0
# expect STATUS TEXT ARGS...: the exit status, and the lines of TEXT, each of
# which must appear exactly in the output (standard output and error together).
expect() {
  local status=$1 text=$2
  shift 2
  local output
  output=$(timeout 30 "$rtctl_bin" "$@" 2>&1)
  local got=$? missing=no line
  while IFS= read -r line; do
    grep -qxF -- "$line" <<<"$output" || missing=yes
  done <<<"$text"
  if [ "$got" -ne "$status" ] || [ "$missing" = yes ]; then
    echo "FAIL: rtctl $*: status $got (expected $status), output:"
    sed 's/^/    /' <<<"$output"
    echo "    expected line: $text"
    failures=$((failures + 1))
  fi
}
R=(--ns "$ns")
srv="AreaMapServer0"
path=$("$rtctl_bin" "${R[@]}" list | awk '/AreaMapServer0/ {print $1}')
itinerix=$("$rtctl_bin" "${R[@]}" list | awk '/Itinerix0/ {print $1}')

expect 2 "rtctl: no command (see rtctl --help)"
expect 2 "rtctl: unknown command \"frob\" (see rtctl --help)" frob
expect 2 "rtctl: unknown option \"--nss\" (see rtctl --help)" --nss x list
expect 2 "rtctl: --timeout: \"soon\" is not a finite number" --timeout soon list
expect 4 "rtctl: naming service 127.0.0.1:$unused_port: TRANSIENT (TRANSIENT_ConnectFailed): not running, not reachable or not answering" --ns "127.0.0.1:$unused_port" list
expect 0 "$path  Active
$itinerix  Inactive" "${R[@]}" list
expect 2 "rtctl: list: unknown option \"--json\" (see rtctl --help)" "${R[@]}" list --json
expect 2 "rtctl: --ns: naming service \"127.0.0.1:99999\" is not HOST[:PORT] (for example 127.0.0.1:2809)" --ns 127.0.0.1:99999 list
RTCTL_NS="127.0.0.1 2809" expect 2 "rtctl: RTCTL_NS: naming service \"127.0.0.1 2809\" is not HOST[:PORT] (for example 127.0.0.1:2809)" list
expect 3 "rtctl: no component \"Nope\" in the naming service at $ns" "${R[@]}" show Nope
expect 3 "rtctl: no \"x.host_cxt/Nope.rtc\" in the naming service at $ns" "${R[@]}" show x.host_cxt/Nope.rtc
expect 2 "rtctl: show: unknown part \"everything\" (ports, state, config, connections)" "${R[@]}" show $srv everything
expect 0 "state: Active (execution context rate 20 Hz)" "${R[@]}" show $srv state
expect 0 "  AreaInfoService  CorbaPort  provides ZUV::AreaInfoService \"AreaInfoService\"  0 connections" "${R[@]}" show $srv ports
expect 0 "    map_file = $map" "${R[@]}" show $srv config
expect 3 "rtctl: $path has no port \"Nope\" (ports: AreaInfoService)" "${R[@]}" connect $srv:Nope $srv:AreaInfoService
expect 2 "rtctl: connect: \"$srv\" names no port (write COMPONENT:PORT)" "${R[@]}" connect $srv $srv:AreaInfoService
expect 2 "rtctl: cannot connect a port with itself: $srv:AreaInfoService and $srv:AreaInfoService" "${R[@]}" connect $srv:AreaInfoService $srv:AreaInfoService
expect 1 "rtctl: $srv:AreaInfoService has no connection" "${R[@]}" disconnect $srv:AreaInfoService
expect 3 "rtctl: $path has no port \"start\" (ports: AreaInfoService)" "${R[@]}" send-start $srv 1,2
expect 1 "rtctl: $srv:AreaInfoService is a CorbaPort, not an input port" "${R[@]}" send-start $srv:AreaInfoService 1,2
expect 2 "rtctl: pose \"1\": expected X,Y or X,Y,HEADING" "${R[@]}" send-goal $srv 1
expect 2 "rtctl: send-goal: unexpected argument \"1,2\" (see rtctl --help)" "${R[@]}" send-goal $srv --empty 1,2
expect 1 "rtctl: $srv:AreaInfoService is a CorbaPort, not an output port" "${R[@]}" watch $srv:AreaInfoService
expect 2 "rtctl: watch: unknown option \"--forever\"" "${R[@]}" watch $srv:AreaInfoService --forever
expect 3 "rtctl: $path: set \"default\" has no parameter \"nope\" (parameters: map_file, reload_interval)" "${R[@]}" set $srv nope 1
expect 3 "rtctl: $path has no configuration set \"fast\"" "${R[@]}" set $srv reload_interval 1 --set fast
expect 0 "$path: default.reload_interval = 0.2
$path: active set: default" "${R[@]}" set $srv reload_interval 0.2
expect 0 "    reload_interval = 0.2" "${R[@]}" show $srv config
expect 2 "rtctl: set: --activate needs a set name" "${R[@]}" set $srv --activate
expect 2 "rtctl: set: missing arguments (see rtctl --help)" "${R[@]}" set $srv reload_interval
expect 2 "rtctl: set: --set needs PARAM VALUE (see rtctl --help)" "${R[@]}" set $srv --set default --activate default
expect 3 "rtctl: $path has no configuration set \"fast\"" "${R[@]}" set $srv --activate fast

# Configuration sets of a planning Itinerix0: the speed of the first pose of
# the path planned from (2, 12) to (44, 12) is the RobotVelocity in use. The
# start plans once more with the last goal, maybe in the cycle that still runs
# with the old values; the goal, a second later, plans with the new ones.
planned_speed() {
  "$rtctl_bin" "${R[@]}" watch Itinerix0:path --count 2 --wait 20 --json >"$work/path.jsonl" 2>"$work/watch.log" &
  local watch_pid=$!
  pids+=("$watch_pid")
  for _ in $(seq 100); do
    grep -q "rtctl: watching" "$work/watch.log" && break
    sleep 0.1
  done
  "$rtctl_bin" "${R[@]}" send-start Itinerix0 2,12 >/dev/null
  "$rtctl_bin" "${R[@]}" send-goal Itinerix0 44,12,0 >/dev/null
  wait "$watch_pid"
  python3 -c 'import json, math, sys
pose = json.loads(open(sys.argv[1]).readlines()[-1])["data"][0]
print("%.6g" % math.hypot(pose["vx"], pose["vy"]))' "$work/path.jsonl" 2>&1
}
# expect_speed SPEED WHEN
expect_speed() {
  local speed
  speed=$(planned_speed)
  if [ "$speed" != "$1" ]; then
    echo "FAIL: $2: planned with speed $speed (expected $1)"
    failures=$((failures + 1))
  fi
}
"$rtctl_bin" "${R[@]}" connect Itinerix0:AreaInfoService $srv:AreaInfoService >/dev/null
"$rtctl_bin" "${R[@]}" activate Itinerix0 >/dev/null
# After an activation the first plan waits for both a start and a goal.
"$rtctl_bin" "${R[@]}" send-start Itinerix0 2,12 >/dev/null
"$rtctl_bin" "${R[@]}" send-goal Itinerix0 44,12,0 >/dev/null
expect 0 "$itinerix: careful.RobotVelocity = 0.4
$itinerix: active set: default" "${R[@]}" set Itinerix0 RobotVelocity 0.4 --set careful
expect 0 "$itinerix: default.RobotVelocity = 0.8
$itinerix: active set: default" "${R[@]}" set Itinerix0 RobotVelocity 0.8
expect 0 "configuration (active set: default):
    RobotVelocity = 0.8
    RobotVelocity = 0.4" "${R[@]}" show Itinerix0 config
expect_speed 0.8 "after writing the careful set, then the active default set"
expect 0 "$itinerix: active set: careful" "${R[@]}" set Itinerix0 --activate careful
expect_speed 0.4 "after activating the careful set"
expect 0 "$itinerix: default.RobotVelocity = 0.6
$itinerix: active set: default" "${R[@]}" set Itinerix0 RobotVelocity 0.6 --set default --activate default
expect_speed 0.6 "after writing and activating the default set"
expect 0 "$itinerix: Inactive" "${R[@]}" deactivate Itinerix0
# A peer that cannot be told (frozen): the connection is gone on this side,
# and that is what counts.
kill -STOP "$server_pid"
output=$(timeout 60 "$rtctl_bin" "${R[@]}" --timeout 30 disconnect Itinerix0:AreaInfoService 2>&1)
got=$?
kill -CONT "$server_pid"
if [ "$got" -ne 0 ] || ! grep -qE '^disconnected [0-9a-f-]+ \(the peer could not be told\)$' <<<"$output"; then
  echo "FAIL: disconnect from a frozen peer: status $got, output:"
  sed 's/^/    /' <<<"$output"
  failures=$((failures + 1))
fi
expect 0 "  AreaInfoService  CorbaPort  requires ZUV::AreaInfoService \"AreaInfoService\"  0 connections" "${R[@]}" show Itinerix0 ports
expect 1 "rtctl: reset $path: PRECONDITION_NOT_MET (state Active)" "${R[@]}" reset $srv
expect 0 "$path: Inactive" "${R[@]}" deactivate $srv
expect 0 "$path is already Inactive" "${R[@]}" deactivate $srv
expect 0 "$path: Active" "${R[@]}" activate $srv
expect 0 "$path: exited" "${R[@]}" exit $srv
if ! timeout 10 tail --pid="$server_pid" -f /dev/null; then
  echo "FAIL: AreaMapServerComp still runs after exit"
  failures=$((failures + 1))
fi

# Sanitizer builds report into the server's log.
for log in server itinerix; do
  if grep -qE "ERROR: (Address|Leak)Sanitizer|runtime error:" "$work/$log.log"; then
    echo "FAIL: the $log log holds sanitizer reports"
    failures=$((failures + 1))
  fi
done
if [ "$failures" -eq 0 ]; then
  echo "all cases passed"
else
  echo "--- AreaMapServerComp's log"
  cat "$work/server.log"
  echo "--- ItinerixComp's log"
  tail -n 40 "$work/itinerix.log"
fi
exit $((failures > 0))
