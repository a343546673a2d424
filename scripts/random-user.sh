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

source scripts/sanitizer-env.sh
export QT_QPA_PLATFORM=offscreen
export RANDOM_USER_SEED=$seed RANDOM_USER_ACTIONS=$actions
# One long test function: lift QtTest's five-minute limit (the run's own
# watchdog still stops a hang).
export QTEST_FUNCTION_TIMEOUT=$((7 * 24 * 3600 * 1000))
start=$(date +%s)
"$build/tests/stress_random_user" -maxwarnings 0
echo "random user: seed $seed, $actions actions, $(( $(date +%s) - start )) s, sanitizers $sanitize"
