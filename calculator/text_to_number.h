// Texts (GBK) to numbers: the longest numeric prefix after full-width mapping,
// 0 when there is none. Independent of the C locale and of any setting.
//
//   to_integer("  -12.5kg")   -> -12         to_float("  -12.5kg")  -> -12.5
//   to_integer("2147483648")  -> -2147483648 to_float("22.2")       -> 22.2000007629...
//   to_integer("4294967297")  -> 1           to_float("1d3")        -> 1000
//   to_integer("- 5")         -> 0           to_float("12e+")       -> 12
//   to_integer("1,000")       -> 1           to_float("16777217")   -> 16777216 (tie, to even)
//   to_integer("\xA3\xAD\xA3\xB8") -> -8     to_float("1e39")       -> +infinity
//   to_integer("0x1A")        -> 0           to_float("1.#INF")     -> 1
#pragma once

#include <cstdint>
#include <string_view>

// Decimal digits only, wrapping modulo 2^32: "2147483648" -> -2147483648.
std::int32_t to_integer(std::string_view gbk_text);
// Decimal value -> nearest double -> nearest single (two roundings).
float to_float(std::string_view gbk_text);
// Nearest single, ties to even; beyond the range an infinity of its sign.
float to_float(double value);
