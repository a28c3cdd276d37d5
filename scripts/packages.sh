#!/usr/bin/env bash
# Sourced by setup.sh and sanitize.sh: installs the Debian packages that are missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libopenscenegraph-dev libsdl1.2-compat-dev libopenal-dev libalut-dev libvorbis-dev
  libbullet-dev libyaml-cpp-dev libcurl4-openssl-dev libssl-dev
  libcpp-httplib-dev libsqlite3-dev
  fonts-dejavu-core libgl1-mesa-dri
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libx11-dev libxtst-dev
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
if ((${#missing[@]})); then
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
fi
