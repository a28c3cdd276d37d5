#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang in build-fuzz/ (its own data set in
# build-fuzz/run/) and runs each reader's target for the given seconds, all at once.
# Usage: scripts/fuzz.sh [seconds] [reader...]   (60 seconds and every reader by default)
# Crashes land in build-fuzz/crashes/<reader>/; once mended, keep the input in
# fuzz/regressions/<reader>/, where the ordinary tests replay it.
set -euo pipefail

QUELON_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
FUZZ_BUILD="$QUELON_ROOT/build-fuzz"
source "$QUELON_ROOT/scripts/packages.sh"

seconds="${1:-60}"
shift || true
readers=("$@")
if ((${#readers[@]} == 0)); then
  readers=(level hero_properties action options keyconfig best_score leaderboard_reply)
fi

install_missing "${quelon_packages[@]}" clang libclang-rt-14-dev

# The build's own tools run instrumented too; the level compiler keeps its world on purpose.
export ASAN_OPTIONS="detect_leaks=0"
cmake -S "$QUELON_ROOT" -B "$FUZZ_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQUELON_FUZZ=ON -DBUILD_TESTING=OFF
cmake --build "$FUZZ_BUILD" -j "$(nproc)" --target dataset levels "${readers[@]/#/fuzz_}"

run="$FUZZ_BUILD/run"
# Where each reader's seeds come from: the generated data set, or small files of our own.
seed_files() {
  case "$1" in
    hero_properties) echo "$run/property/hero.bin" ;;
    action) echo "$run/property/fish.action.bin" ;;
    *) echo "$QUELON_ROOT/fuzz/seeds/$1"/* ;;
  esac
}

# A level input is the number of the stage it is flown as, in one byte, then the level file:
# each generated level goes in with the stage of its own name ("0" and "7_1" and so on).
seed_levels() {
  local corpus="$1" file name
  for file in "$run"/level/*.bin; do
    name="$(basename "$file" .bin)"
    if [[ ! -e "$corpus/$name" ]]; then
      { printf "\\$(printf %03o "${name%%_*}")"; cat "$file"; } >"$corpus/$name"
    fi
  done
}

# Runs one target for the given time in libFuzzer's fork mode, which goes on past a crash,
# a time-out or running out of memory and keeps each such input. The level reader flies a
# world for every input, far slower than the others: it gets four processes.
fuzz_reader() {
  local reader="$1" corpus="$FUZZ_BUILD/corpus/$1" crashes="$FUZZ_BUILD/crashes/$1" forks=1 status=0
  if [[ "$reader" == level ]]; then forks=4; fi
  mkdir -p "$corpus" "$crashes"
  if [[ "$reader" == level ]]; then
    seed_levels "$corpus"
  else
    # shellcheck disable=SC2046
    cp -n $(seed_files "$reader") "$corpus/"
  fi
  # The game's chatter is closed off; libFuzzer and the sanitizers report on a stream of
  # their own. Undefined behaviour ends an input as a crash does.
  (cd "$run" && ASAN_OPTIONS="detect_leaks=1" \
    UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
    "$FUZZ_BUILD/fuzz/fuzz_$reader" "$corpus" -fork="$forks" -ignore_crashes=1 -ignore_timeouts=1 \
    -ignore_ooms=1 -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 -close_fd_mask=3 \
    -artifact_prefix="$crashes/") >"$FUZZ_BUILD/fuzz_$reader.log" 2>&1 || status=$?
  echo "$reader: status $status, $(find "$corpus" -type f | wc -l) inputs in the corpus," \
    "$(find "$crashes" -type f | wc -l) kept in $crashes (log: $FUZZ_BUILD/fuzz_$reader.log)"
}

pids=()
for reader in "${readers[@]}"; do
  fuzz_reader "$reader" &
  pids+=($!)
done
for pid in "${pids[@]}"; do
  wait "$pid"
done
