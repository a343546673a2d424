#!/usr/bin/env bash
# Fuzzes the GBK boundary (runtime/gbk.cpp) in both directions with libFuzzer
# under AddressSanitizer and UndefinedBehaviorSanitizer, outside the normal
# build and the test run.
# Usage: scripts/fuzz-gbk.sh [seconds]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
out=build/fuzz-gbk
mkdir -p "$out/corpus"

# Texts of the kinds a box holds, so the run starts from characters.
seed() { printf '%b' "$2" > "$out/corpus/$1"; }
seed ascii '12000 -12.5e3\r\n\t'
seed gbk '\xd4\xc2\xd0\xbd\xa3\xb1\xa1\xa1'
seed euro '\x80\xa2\xe3'
seed four_byte '5\x94\x39\xfc\x36\x83\x36\x84\x33'
seed second_form '\x95\x32\x90\x31\xfe\x51'
seed user_defined '\xaa\xa1\xfe\xfe'
seed bom_first '\x84\x31\x95\x33\x31'
seed tags '5\xd3\x36\x95\x38\xd3\x36\x9c\x33'
seed broken '\xd4\x81\x30\xff\x80\x81'
seed utf16_pair '\x3d\xd8\x00\xde\x00\xd8'

# Qt is built position-independent; its headers insist.
clang++ -std=c++20 -O1 -g -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -ffp-contract=off -I. $(pkg-config --cflags Qt6Core) \
  runtime/gbk.cpp tests/fuzz/gbk_fuzz.cpp $(pkg-config --libs Qt6Core) -o "$out/gbk_fuzz"

"$out/gbk_fuzz" -max_total_time="$seconds" -max_len=256 -print_final_stats=1 \
  -artifact_prefix="$out/" "$out/corpus"
