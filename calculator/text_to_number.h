// Texts (GBK) to numbers: the longest numeric prefix after full-width mapping,
// 0 when there is none. Independent of the C locale.
#pragma once

#include <cstdint>
#include <string_view>

// Decimal digits only, wrapping modulo 2^32: "2147483648" -> -2147483648.
std::int32_t to_integer(std::string_view gbk_text);
// Decimal value -> nearest double -> nearest single (two roundings).
float to_float(std::string_view gbk_text);
// Nearest single, ties to even.
float to_float(double value);
