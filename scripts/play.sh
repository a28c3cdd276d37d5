#!/usr/bin/env bash
# Sets everything up, then starts the game in its run folder. When the game talks to a
# leaderboard server on this machine and none listens there yet, the reference server runs
# beside it, its table in the per-user folder, until the game ends.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
cd "$QUELON_BUILD/run"

url="$(sed -n 's/^QUELON_LEADERBOARD_URL:[A-Z]*=//p' "$QUELON_BUILD/CMakeCache.txt")"
address="$(sed -E -n 's#^http://([^/:]+).*#\1#p' <<<"$url")"
port="$(sed -E -n 's#^http://[^/:]+:([0-9]+)/.*#\1#p' <<<"$url")"
port="${port:-80}"

listening() {
  (exec 3<>"/dev/tcp/$address/$port") 2>/dev/null
}

server=""
if [[ "$address" == "127.0.0.1" || "$address" == "localhost" ]] && ! listening; then
  data_home="${XDG_DATA_HOME:-$HOME/.local/share}"
  mkdir -p "$data_home/quelon_tolvaran"
  ./quelon-leaderboard-server --address 127.0.0.1 --port "$port" \
    --db "$data_home/quelon_tolvaran/leaderboard.sqlite" &
  server=$!
  trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null || true' EXIT
  for _ in $(seq 50); do
    listening && break
    sleep 0.1
  done
fi

./quelon
