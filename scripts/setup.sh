#!/usr/bin/env bash
# Sourced by play.sh and test.sh: installs the Debian packages that are missing, then
# configures and builds the game, its tools, its tests and its data set in build/.
set -euo pipefail

QUELON_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
QUELON_BUILD="$QUELON_ROOT/build"

source "$QUELON_ROOT/scripts/packages.sh"

cmake -S "$QUELON_ROOT" -B "$QUELON_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$QUELON_BUILD" -j "$(nproc)"
