#!/usr/bin/env bash
# Fuzzes the text and number conversions with libFuzzer under AddressSanitizer
# and UndefinedBehaviorSanitizer, outside the normal build and the test run.
# Usage: scripts/fuzz-conversions.sh [seconds]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
out=build/fuzz-conversions
mkdir -p "$out/corpus"

# A few texts of the shapes the window holds, so the run starts from numbers.
seed() { printf '%b' "$2" > "$out/corpus/$1"; }
seed plain '22.2'
seed spaces_sign '  -12.5kg'
seed exponent '1.2e+006'
seed d_exponent '1D-3'
seed fullwidth '\xa3\xad\xa3\xb8\xa3\xae\xa3\xb5'
seed lone_lead '5\xa3'
seed long_digits '0.000000000000000000000000000000000000000000000000001e400'

clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -ffp-contract=off -I. \
  calculator/fullwidth.cpp calculator/text_to_number.cpp calculator/number_to_text.cpp \
  tests/fuzz/conversions_fuzz.cpp -o "$out/conversions_fuzz"

"$out/conversions_fuzz" -max_total_time="$seconds" -max_len=256 -print_final_stats=1 \
  -artifact_prefix="$out/" "$out/corpus"
