#!/usr/bin/env bash
# Load and faults on the reference leaderboard server, on 127.0.0.1 only: valid and invalid
# posts, fetches and listings from concurrent clients for a number of seconds (30 unless
# given), the server killed with SIGKILL and started again on its table during the load, then
# fetches among 200 hanging connections; then the table is checked against the posts answered
# 200. Prints requests per second, latencies and the server's peak resident memory, and fails
# when a check fails.
# Usage: scripts/leaderboard-load.sh [seconds] [clients] [kills]
set -euo pipefail

seconds="${1:-30}"
clients="${2:-32}"
kills="${3:-3}"
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

"$QUELON_BUILD/tests/quelon-leaderboard-load" "$seconds" "$clients" "$kills"
