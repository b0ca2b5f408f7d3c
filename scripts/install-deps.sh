#!/usr/bin/env bash
# Installs, with apt-get and without prompts, whatever is missing to build, run and test OKTU.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-serialport-dev libqt6serialport6 qt6-qpa-plugins
  qt6-multimedia-dev
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  libgl-dev libx11-dev
  xvfb xauth xdotool x11-utils imagemagick
  libbenchmark-dev
  libsndfile1-dev libsoxr-dev
  sound-theme-freedesktop
  clang libclang-rt-14-dev llvm
  fonts-dejavu-core fonts-liberation2 fonts-comic-neue
  libqt6svg6
  dpkg-dev file lintian desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq "${missing[@]}"
