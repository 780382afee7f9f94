#!/usr/bin/env bash
# Mutation check, on demand only (not part of CI). Applies each mutant of
# this folder to a scratch copy of the working tree, builds the targets it
# names and runs the tests it names: "caught" when a test fails, "survived"
# when all pass. Exit status 0 when every mutant was caught.
#
# Usage: tests/mutants/run.sh [MUTANT...]    (default: every *.patch here)
#
# A mutant is a patch against the repository root, after a header:
#   Mutant: what the change breaks
#   Build: normal | sanitize        (sanitize: ASan + UBSan Debug build)
#   Targets: build targets, or "all"
#   Tests: ctest -R expression
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
jobs=${JOBS:-8}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/itinerix-mutants.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
tree=$scratch/tree
mkdir -p "$tree"
# Tracked and new files of the working tree, without build trees.
(cd "$repo" && git ls-files -z --cached --others --exclude-standard | tar -c --null -T - -f -) |
  tar -x -C "$tree" -f -

field() { sed -n "s/^$1: //p" "$2" | head -n 1; }

configure() {
  local mode=$1 dir=$scratch/build-$1
  if [[ ! -f $dir/CMakeCache.txt ]]; then
    local extra=()
    if [[ $mode == sanitize ]]; then
      extra=(-DITINERIX_SANITIZE=ON -DITINERIX_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
    fi
    cmake -S "$tree" -B "$dir" -DITINERIX_WERROR=ON "${extra[@]}" >"$scratch/configure-$mode.log" 2>&1
  fi
  echo "$dir"
}

if [[ $# -gt 0 ]]; then
  patches=()
  for name in "$@"; do patches+=("$here/${name%.patch}.patch"); done
else
  patches=("$here"/*.patch)
fi

status=0
results=()
for patch in "${patches[@]}"; do
  name=$(basename "$patch" .patch)
  what=$(field Mutant "$patch")
  mode=$(field Build "$patch")
  targets=$(field Targets "$patch")
  tests=$(field Tests "$patch")
  echo "== $name: $what"
  if ! (cd "$tree" && patch -p1 -s --dry-run <"$patch" >/dev/null); then
    results+=("$name: does not apply (the code it changes has moved)")
    status=1
    continue
  fi
  (cd "$tree" && patch -p1 -s <"$patch")
  dir=$(configure "$mode")
  log=$scratch/$name.log
  read -r -a targetList <<<"$targets"
  if ! cmake --build "$dir" -j"$jobs" --target "${targetList[@]}" >"$log" 2>&1; then
    outcome="build failed (see the log below)"
    tail -n 20 "$log"
  elif ctest --test-dir "$dir" -R "$tests" -j"$jobs" --no-tests=error --timeout 300 >>"$log" 2>&1; then
    outcome="SURVIVED"
  else
    outcome="caught: $(grep -cE '\((Failed|SEGFAULT|Subprocess aborted|Timeout|Child aborted)\)' "$log") failing test(s)"
  fi
  (cd "$tree" && patch -p1 -R -s <"$patch")
  [[ $outcome == caught* ]] || status=1
  results+=("$name: $outcome")
  echo "   $outcome"
done

echo
echo "Mutants:"
printf '  %s\n' "${results[@]}"
exit "$status"
