#!/usr/bin/env bash
# Sets everything up, then runs every test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
ctest --test-dir "$QUELON_BUILD" --output-on-failure -j "$(nproc)"
