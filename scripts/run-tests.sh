#!/usr/bin/env bash
# Checks the layout of every C++ file, builds everything with warnings as
# errors, runs clang-tidy over the program and the runtime, installs into a
# scratch prefix, and runs every test suite twice: once as built for users,
# once under AddressSanitizer and UndefinedBehaviorSanitizer (its own build
# directory). Any finding or sanitizer report fails the run.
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

echo "== format =="
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

echo "== normal build =="
run_suite build/test -DQUORVEL_WERROR=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON

echo "== clang-tidy =="
git ls-files -z 'calculator/*.cpp' 'runtime/*.cpp' |
  xargs -0 -n 1 -P "$jobs" clang-tidy-14 -p build/test --quiet

echo "== install =="
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install build/test --prefix "$prefix"
for f in bin/quorvel share/applications/quorvel.desktop share/icons/hicolor/64x64/apps/quorvel.png; do
  [ -s "$prefix/$f" ] || { echo "not installed: $f" >&2; exit 1; }
done
[ -x "$prefix/bin/quorvel" ]
desktop-file-validate "$prefix/share/applications/quorvel.desktop"

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build =="
source scripts/sanitizer-env.sh
run_suite build/sanitize -DQUORVEL_SANITIZE=ON -DQUORVEL_WERROR=ON
