#!/usr/bin/env bash
# Plays the real game under Xvfb for a number of minutes (30 unless given) with scripted keys
# and fails when it crashes or its resident memory keeps growing after the first minutes.
# Usage: scripts/soak.sh [minutes]
set -euo pipefail

minutes="${1:-30}"
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

cd "$QUELON_BUILD"
# The game's own defaults: no sound card, Mesa's software GL.
ALSOFT_DRIVERS=null LIBGL_ALWAYS_SOFTWARE=1 \
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$QUELON_BUILD/tests/quelon-soak" "$minutes"
