#!/usr/bin/env bash
# Sets everything up, then starts the game in its run folder.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
cd "$QUELON_BUILD/run"
exec ./quelon
