#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need.
# Runs apt-get only for what is missing, as root or through sudo.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libgl-dev libegl-dev libgl1-mesa-dri
  libexpat1-dev libminizip-dev libdeflate-dev zlib1g-dev libmng-dev libjpeg-dev libpng-dev
  libopenal-dev libfreetype-dev fonts-dejavu-core libcairo2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # Benchmark-only: SFML is a peer of the sprite benchmark (bench/graphics),
  # which is left out of the build when it is missing.
  libsfml-dev
  clang libclang-rt-14-dev
  xvfb xauth x11-utils xdotool xfonts-base imagemagick
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
