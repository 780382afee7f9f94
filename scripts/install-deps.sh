#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and runs with.
# Idempotent: does nothing when everything is already there.
set -euo pipefail

packages=(
  build-essential binutils cmake pkg-config
  libomniorb4-dev omniidl omniorb-nameserver
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libcgal-dev
  clang libclang-rt-14-dev valgrind
  python3 librsvg2-bin iproute2
  openssl libssl-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}" >&2
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
