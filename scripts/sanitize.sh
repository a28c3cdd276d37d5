#!/usr/bin/env bash
# Builds the game, its tools and every test with AddressSanitizer (leak checks included) and
# UndefinedBehaviorSanitizer in build-sanitize/, runs the whole suite there, window tests
# included, and fails on any sanitizer report.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-sanitize"
logs="$build/sanitizer-reports"

source "$root/scripts/packages.sh"
install_missing "${quelon_packages[@]}"

# Every process writes its reports into the log folder, also the games and servers the tests
# start and the tools the build runs, whose exit status nobody may look at.
rm -rf "$logs"
mkdir -p "$logs"
# Mesa's software driver is preloaded into the window tests (see below), so ASan need not come
# first among the libraries.
export ASAN_OPTIONS="log_path=$logs/asan:detect_leaks=1:verify_asan_link_order=0"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="log_path=$logs/ubsan:halt_on_error=1:print_stacktrace=1"

sanitize="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
# Mesa unloads its driver when the game closes its display, before the leak check runs: the
# driver's own caches then look leaked, from a library nobody can name. Preloaded into the
# window tests' processes (not into the X server), the driver stays to the end.
gl_driver="/usr/lib/$(gcc -print-multiarch)/dri/swrast_dri.so"
# Under the sanitizers the game draws several times slower: the window tests wait longer.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS="$sanitize" -DCMAKE_CXX_FLAGS="$sanitize" \
  -DCMAKE_EXE_LINKER_FLAGS="$sanitize" -DCMAKE_SHARED_LINKER_FLAGS="$sanitize" \
  -DQUELON_TEST_TIME_SCALE=4 -DQUELON_WINDOW_TEST_LAUNCHER="env;LD_PRELOAD=$gl_driver"
cmake --build "$build" -j "$(nproc)"

status=0
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 3000 || status=$?

if compgen -G "$logs/*" >/dev/null; then
  cat "$logs"/*
  echo "sanitizer reports in $logs" >&2
  status=1
fi
exit "$status"
