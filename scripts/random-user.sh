#!/usr/bin/env bash
# A long run of the random user on the real window, under AddressSanitizer and
# UndefinedBehaviorSanitizer:
#
#   bash scripts/random-user.sh SEED ACTIONS
#
# Builds in build/sanitize (as scripts/run-tests.sh does; BUILD_DIR overrides
# it, SANITIZE=OFF builds without the sanitizers). A fault names the seed and
# the action and lists the actions before it, so the same two arguments
# replay it.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 SEED ACTIONS" >&2
  exit 2
fi
seed=$1
actions=$2
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

sanitize=${SANITIZE:-ON}
build=${BUILD_DIR:-build/$([ "$sanitize" = ON ] && echo sanitize || echo test)}
cmake -S . -B "$build" -G Ninja -DQUORVEL_SANITIZE="$sanitize" -DQUORVEL_WERROR=ON >/dev/null
cmake --build "$build" --target stress_random_user

lsan_supp=$PWD/build/sanitize-lsan.supp
mkdir -p build
cat >"$lsan_supp" <<'SUPP'
leak:libfontconfig.so
leak:libdbus-1.so
SUPP
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1:check_initialization_order=1:detect_stack_use_after_return=1
export LSAN_OPTIONS=suppressions=$lsan_supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
export RANDOM_USER_SEED=$seed RANDOM_USER_ACTIONS=$actions
# One long test function: lift QtTest's five-minute limit (the run's own
# watchdog still stops a hang).
export QTEST_FUNCTION_TIMEOUT=$((7 * 24 * 3600 * 1000))
start=$(date +%s)
"$build/tests/stress_random_user" -maxwarnings 0
echo "random user: seed $seed, $actions actions, $(( $(date +%s) - start )) s, sanitizers $sanitize"
