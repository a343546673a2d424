// The integer reading and writing of the integer boxes' focus-loss rewrite
// and the spinner step. Plain bytes: no full-width mapping, no locale.
//
//   parse_leading_integer("  +5abc") -> 5
//   parse_leading_integer("--5")     -> 0
//   parse_leading_integer("12.9")    -> 12
//   parse_leading_integer("99999999999999999999999") -> 9223372036854775807 (saturated)
//   format_int(-7) -> "-7"
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

// Leading white space, one optional sign, then decimal digits up to the first
// non-digit; 0 without digits. Beyond the 64-bit range the value saturates.
std::int64_t parse_leading_integer(std::string_view text);
std::int32_t clamp_to_int32(std::int64_t value);
// The "%d" form.
std::string format_int(std::int64_t value);

// The integer box's text after its focus-loss rewrite: "%d", empty for 0.
std::string rewritten_integer_text(std::string_view text);
// The spinner's next text: one step up or down, wrapping at the limits.
std::string spinner_step_text(std::string_view text, bool up, int limit_a, int limit_b);

}  // namespace rt
