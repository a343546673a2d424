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
# Leak reports stay on; the suppressions cover only allocations that system
# libraries keep for the life of the process (font and locale caches), never
# frames of our own code.
lsan_supp=$PWD/build/sanitize-lsan.supp
mkdir -p build
cat >"$lsan_supp" <<'EOF'
leak:libfontconfig.so
leak:libdbus-1.so
EOF
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1:check_initialization_order=1:detect_stack_use_after_return=1
export LSAN_OPTIONS=suppressions=$lsan_supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_suite build/sanitize -DQUORVEL_SANITIZE=ON -DQUORVEL_WERROR=ON
