#!/usr/bin/env bash
# The Itinerix demo in one command: installs what is missing, builds the four
# programs, starts a naming service, AreaMapServerComp on the office map and
# ItinerixComp, connects and activates them, sends a start and a goal, prints
# the published path and status, draws the route and stops every process it
# started - on success, failure and Ctrl-C alike.
#
#   scripts/demo.sh [--no-build] [--build-dir DIR] [--out DIR] [--tls] [--floorplan FILE]
#
#   --no-build       skip installing and building; use the programs in DIR
#   --build-dir DIR  build tree (default: build/ in the repository)
#   --out DIR        where the picture and the results go (default: DIR/demo)
#   --floorplan FILE serve the map itinerix-mapbuild makes of this GeoJSON floor
#                    plan (e.g. examples/floorplans/office.geojson) instead
#   --tls            TLS mode: a throw-away CA, one certificate per process,
#                    and an rtctl without one shown to be refused
#
# Everything listens on 127.0.0.1 only; the naming service takes a free port
# and a fresh data directory, so the demo runs next to anything on 2809 and
# any number of times in a row.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir="$root/build"
out_dir=""
floorplan=""
build=yes
tls=no
while [ $# -gt 0 ]; do
  case "$1" in
    --no-build) build=no ;;
    --build-dir) build_dir=$(realpath -m "${2:?--build-dir needs a directory}"); shift ;;
    --out) out_dir=$(realpath -m "${2:?--out needs a directory}"); shift ;;
    --floorplan) floorplan=$(realpath -m "${2:?--floorplan needs a file}"); shift ;;
    --tls) tls=yes ;;
    # The usage is the comment block at the top, up to its first other line.
    -h|--help) awk 'NR > 1 && !/^#/ { exit } NR > 1' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "demo.sh: unknown option \"$1\" (see --help)" >&2; exit 2 ;;
  esac
  shift
done
out_dir=${out_dir:-$build_dir/demo}

# The office floor: the straight way crosses a crowded hall, the planner takes
# the north corridor instead.
map="$root/examples/maps/office.json"
start="2,12"
goal="44,12,0"

say() { printf '\n== %s\n' "$*"; }

if [ "$build" = yes ]; then
  say "Installing missing packages"
  "$root/scripts/install-deps.sh"
  say "Building into $build_dir"
  # An existing tree keeps its settings; configuring again picks up new targets.
  if [ -f "$build_dir/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build_dir" >/dev/null
  else
    cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
  fi
  cmake --build "$build_dir" --target ItinerixComp AreaMapServerComp rtctl itinerix-plan itinerix-mapbuild -j"$(nproc)"
fi

find_program() {
  local found
  found=$(find "$build_dir" -type f -name "$1" -perm -u+x -print -quit 2>/dev/null)
  if [ -z "$found" ]; then
    echo "demo.sh: $1 not found under $build_dir (run without --no-build)" >&2
    exit 1
  fi
  printf '%s\n' "$found"
}
itinerix_comp=$(find_program ItinerixComp)
mapserver_comp=$(find_program AreaMapServerComp)
rtctl_bin=$(find_program rtctl)
plan_bin=$(find_program itinerix-plan)
tools=(omniNames python3)
[ "$tls" = yes ] && tools+=(openssl)
for tool in "${tools[@]}"; do
  command -v "$tool" >/dev/null || { echo "demo.sh: $tool is missing (run without --no-build)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/itinerix-demo.XXXXXX")
pids=()
interrupted=no
cleanup() {
  local status=$?
  trap - EXIT INT TERM
  local pid
  for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  # The managers shut down in well under a second; stragglers are killed.
  for _ in $(seq 50); do
    local running=no
    for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && running=yes; done
    [ "$running" = no ] && break
    sleep 0.1
  done
  for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  # A child ended by the same Ctrl-C may end the script before its trap runs.
  if [ "$interrupted" = yes ] || [ "$status" -eq 130 ] || [ "$status" -eq 143 ]; then
    echo "demo.sh: interrupted; every process it started is stopped" >&2
  elif [ "$status" -ne 0 ]; then
    echo "demo.sh: failed (status $status); the logs:" >&2
    for log in "$work"/*.log; do
      [ -s "$log" ] && { echo "--- $(basename "$log")" >&2; tail -n 20 "$log" >&2; }
    done
  fi
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
trap 'interrupted=yes; exit 130' INT
trap 'interrupted=yes; exit 143' TERM

# shellcheck source=SCRIPTDIR/lib/services.sh
source "$root/scripts/lib/services.sh"

if [ -n "$floorplan" ]; then
  say "Building the map from ${floorplan#"$root"/}"
  mapbuild_bin=$(find_program itinerix-mapbuild)
  # A plan that draws doors connects its rooms through them only.
  connect=shared
  if grep -q '"door": *true' "$floorplan"; then connect=doors; fi
  mkdir -p "$out_dir"
  map="$out_dir/floorplan-map.json"
  "$mapbuild_bin" "$floorplan" --connect "$connect" --out "$map"
  echo "map: $map ($(grep -c '"population"' "$map") areas, --connect $connect)"
fi
# TLS mode: every process presents a certificate of a CA made for this run
# only; the keys' password is in a file only this user can read, never on a
# command line.
tls_options() { :; }
if [ "$tls" = yes ]; then
  say "Making a throw-away CA and one certificate per process"
  certs="$work/certs"
  (umask 077 && mkdir -p "$certs" && openssl rand -hex 16 >"$certs/password")
  new_key=(-newkey ec -pkeyopt ec_paramgen_curve:prime256v1)
  openssl req -x509 "${new_key[@]}" -noenc -keyout "$certs/ca.key" -out "$certs/ca.pem" \
    -days 1 -subj "/CN=Itinerix demo CA" 2>/dev/null
  for name in ItinerixComp AreaMapServerComp rtctl; do
    openssl req "${new_key[@]}" -passout "file:$certs/password" -keyout "$certs/$name.key" \
      -out "$certs/$name.csr" -subj "/CN=$name" 2>/dev/null
    openssl x509 -req -in "$certs/$name.csr" -CA "$certs/ca.pem" -CAkey "$certs/ca.key" \
      -CAcreateserial -out "$certs/$name.crt" -days 1 2>/dev/null
    cat "$certs/$name.crt" "$certs/$name.key" >"$certs/$name.pem"
    echo "$name: $(openssl x509 -in "$certs/$name.crt" -noout -subject -issuer | tr '\n' ' ')"
  done
  tls_options() {
    printf '%s\n' -o "corba.ssl.certificate_authority_file: $certs/ca.pem" \
      -o "corba.ssl.key_file: $certs/$1.pem" -o "corba.ssl.key_file_password_file: $certs/password"
  }
fi
mapfile -t itinerix_tls < <(tls_options ItinerixComp)
mapfile -t mapserver_tls < <(tls_options AreaMapServerComp)
mapfile -t rtctl_tls < <(tls_options rtctl)

say "Starting a naming service"
ns=""
for _ in 1 2 3; do
  port=$(free_port)
  mkdir -p "$work/names-$port"
  omniNames -start "$port" -datadir "$work/names-$port" -ORBendPoint "giop:tcp:127.0.0.1:$port" \
    >"$work/omniNames.log" 2>&1 &
  ns_pid=$!
  pids+=("$ns_pid")
  if wait_for 10 "$rtctl_bin" --ns "127.0.0.1:$port" list; then
    ns="127.0.0.1:$port"
    break
  fi
  # The port was taken between the probe and the start: try another.
  kill -TERM "$ns_pid" 2>/dev/null || true
done
[ -n "$ns" ] || { echo "demo.sh: omniNames does not start" >&2; exit 1; }
rtctl=("$rtctl_bin" --ns "$ns" "${rtctl_tls[@]}")
echo "omniNames on $ns"

say "Starting ItinerixComp, then AreaMapServerComp on ${map#"$root"/}"
(cd "$work" && exec "$itinerix_comp" -f "$root/rtc.conf" -o "corba.nameservers: $ns" "${itinerix_tls[@]}") \
  >"$work/ItinerixComp.log" 2>&1 &
pids+=("$!")
wait_for 15 "${rtctl[@]}" show Itinerix0 state || { echo "demo.sh: Itinerix0 did not register" >&2; exit 1; }
# The map server's preconnect finds Itinerix0 through the naming service and
# connects the service ports, at this start and at every restart.
(cd "$work" && exec "$mapserver_comp" -f "$root/tools/mapserver/mapserver.conf" \
  -o "corba.nameservers: $ns" -o "MapServer.AreaMapServer.conf.default.map_file: $map" \
  -o "manager.components.preconnect: AreaMapServer0.AreaInfoService?port=rtcname://$ns/*/Itinerix0.AreaInfoService" \
  "${mapserver_tls[@]}") \
  >"$work/AreaMapServerComp.log" 2>&1 &
pids+=("$!")
wait_for 15 "${rtctl[@]}" show AreaMapServer0 state || { echo "demo.sh: AreaMapServer0 did not register" >&2; exit 1; }
"${rtctl[@]}" list

service_connected() { "${rtctl[@]}" show Itinerix0 ports | grep -q "AreaInfoService .* 1 connection$"; }
wait_for 15 service_connected || { echo "demo.sh: the map server did not connect its service" >&2; exit 1; }

say "Activating (the map server's preconnect connected the service ports)"
"${rtctl[@]}" show Itinerix0 connections
"${rtctl[@]}" activate AreaMapServer0
"${rtctl[@]}" activate Itinerix0

say "Planning from ($start) to ($goal)"
mkdir -p "$out_dir"
results="$out_dir/published.jsonl"
rm -f "$results"
"${rtctl[@]}" watch Itinerix0:path Itinerix0:message --count 1 --wait 20 --save "$results" \
  >"$work/watch.out" 2>"$work/watch.log" &
watch_pid=$!
pids+=("$watch_pid")
wait_for 10 grep -q "rtctl: watching" "$work/watch.log" || { echo "demo.sh: the watch did not connect" >&2; exit 1; }
"${rtctl[@]}" send-start Itinerix0 "$start"
"${rtctl[@]}" send-goal Itinerix0 "$goal"
wait "$watch_pid"

say "Published by Itinerix0"
cat "$work/watch.out"

say "Itinerix0's log"
sed -n '/Compute Global Path/,$p' "$work/ItinerixComp.log"

if [ "$tls" = yes ]; then
  say "An rtctl without a certificate, and one with a self-signed certificate, are refused"
  openssl req -x509 "${new_key[@]}" -passout "file:$certs/password" -keyout "$certs/intruder.key" \
    -out "$certs/intruder.crt" -days 1 -subj "/CN=intruder" 2>/dev/null
  cat "$certs/intruder.crt" "$certs/intruder.key" >"$certs/intruder.pem"
  intruders=("plain" "self-signed")
  for intruder in "${intruders[@]}"; do
    options=()
    [ "$intruder" = self-signed ] && options=(-o "corba.ssl.certificate_authority_file: $certs/ca.pem"
      -o "corba.ssl.key_file: $certs/intruder.pem" -o "corba.ssl.key_file_password_file: $certs/password")
    if "$rtctl_bin" --ns "$ns" --timeout 3 "${options[@]}" deactivate Itinerix0 2>"$work/refused.log"; then
      echo "demo.sh: an rtctl without the system's certificate deactivated Itinerix0" >&2
      exit 1
    fi
    echo "$intruder rtctl: $(cat "$work/refused.log")"
  done
  "${rtctl[@]}" show Itinerix0 state
  echo "ItinerixComp's TLS log:"
  grep ' tls: ' "$work/ItinerixComp.log" || true
fi

say "Drawing the route"
"$plan_bin" --map "$map" --start "$start" --goal "$goal" --json >"$out_dir/plan.json" 2>/dev/null
"$plan_bin" --map "$map" --start "$start" --goal "$goal" --svg "$out_dir/office-route.svg" 2>/dev/null |
  grep '^route:' || true
[ -n "$floorplan" ] ||
  echo "(the hall, area 3, holds 200 persons: the path takes the north corridor, areas 6 and 7)"
echo "picture: $out_dir/office-route.svg"
echo "published samples: $results; itinerix-plan's result: $out_dir/plan.json"
