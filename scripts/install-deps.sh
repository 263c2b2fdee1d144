#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the content generator need.
# Idempotent: does nothing when everything is already present.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libepoxy-dev libgl-dev libgl1-mesa-dri libegl-mesa0
  libstb-dev libvorbis-dev libogg-dev
  nlohmann-json3-dev libpugixml-dev libluajit-5.1-dev libvlc-dev libpcre2-dev
  vlc-plugin-base libvlc-bin ffmpeg
  libcairo2-dev libfreetype-dev libfluidsynth-dev fluid-soundfont-gm
  fonts-dejavu-core fonts-freefont-otf
  xvfb xauth
  zenity xdotool
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
