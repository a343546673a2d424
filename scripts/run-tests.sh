#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test suite twice:
# once as built for users, once under AddressSanitizer and
# UndefinedBehaviorSanitizer (its own build directory). Any sanitizer report
# fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)
# A hung suite fails instead of eating CI's time.
suite_timeout=900

run_suite() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout "$suite_timeout"
}

echo "== normal build =="
run_suite build/test -DQUORVEL_WERROR=ON

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build =="
source scripts/sanitizer-env.sh
run_suite build/sanitize -DQUORVEL_SANITIZE=ON -DQUORVEL_WERROR=ON
