#!/bin/bash
# Installs what the build, the tests and the demo need on Debian 12, down to a
# minimal system (debootstrap --variant=minbase). Idempotent: does nothing when
# everything is already there.
set -euo pipefail

packages=(
  cmake make clang g++ python3
  # clang alone does not bring the sanitizer and libFuzzer runtimes
  libclang-rt-14-dev
  g++-mingw-w64-i686 mingw-w64-i686-dev
  wine wine32:i386 wine64
  # the display, screenshots and the demo's helpers
  xvfb xauth x11-apps imagemagick xdotool python3-pil
  rapidjson-dev libstb-dev googletest
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
echo "setup: installing ${missing[*]}"
$SUDO dpkg --add-architecture i386
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
