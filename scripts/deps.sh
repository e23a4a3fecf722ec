#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing;
# with --test also what the tests alone use (./test.sh).
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config lld
  qt6-base-dev qt6-base-dev-tools qt6-httpserver-dev qt6-websockets-dev
  libgl-dev libbenchmark-dev libsimdjson-dev
  libqrencode-dev
  libqt6sql6-sqlite
  time
  qt6-webengine-dev
  fonts-wqy-microhei fonts-noto-color-emoji
  qt6-multimedia-dev libopencore-amrnb-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good
)
# The chat's voice tests: PulseAudio null devices, ffmpeg's AMR decoder;
# clang with libFuzzer for the readers' fuzz targets; a real X display with a
# window manager and xdotool for the desktop journeys (tests/desktop); PHP's
# built-in web server as a second HTTP peer for the client, and Qt's private
# headers for the signal hook its test holds Qt's HTTP thread with and for
# the screen tests' keys with time stamps of their own.
test_packages=(pulseaudio ffmpeg clang libclang-rt-14-dev xvfb xdotool openbox x11-utils php-cli qt6-base-private-dev)
if [ "${1:-}" = "--test" ]; then
  packages+=("${test_packages[@]}")
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
