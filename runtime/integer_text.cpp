/*
 * Reads a leading integer from free text with one saturating parser, narrows it to 32 bits, then
 * either blanks a zero or steps the value between two limits, and writes it back as decimal.
 */
#include "runtime/integer_text.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace rt {

std::int64_t parse_leading_integer(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    constexpr std::uint64_t cap = std::uint64_t{1} << 63;
    std::uint64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const unsigned digit = static_cast<unsigned>(text[i] - '0');
        // Testing before multiplying keeps the magnitude from passing 2^63; once at cap it stays
        // there, whatever digits follow.
        magnitude = magnitude > (cap - digit) / 10 ? cap : magnitude * 10 + digit;
    }
    if (negative)
        return magnitude >= cap ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(magnitude);
    return magnitude >= cap ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(magnitude);
}

std::int32_t clamp_to_int32(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::string format_int(std::int64_t value)
{
    // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
    // room.
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string rewritten_integer_text(std::string_view text)
{
    const std::int32_t value = clamp_to_int32(parse_leading_integer(text));
    return value == 0 ? std::string() : format_int(value);
}

std::string spinner_step_text(std::string_view text, bool up, int limit_a, int limit_b)
{
    const int low = std::min(limit_a, limit_b);
    const int high = std::max(limit_a, limit_b);
    // Held in 64 bits so that stepping past a 32-bit extreme cannot overflow.
    const std::int64_t value = clamp_to_int32(parse_leading_integer(text));
    std::int64_t next = up ? value + 1 : value - 1;
    // Text outside the limits wraps too: with limits 1 and 12, "50" stepped down gives 49, hence
    // 12; stepped up, 1.
    if (next < low || next > high)
        next = up ? low : high;
    return format_int(next);
}

}  // namespace rt
