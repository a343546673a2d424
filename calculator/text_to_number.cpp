#include "calculator/text_to_number.h"

#include "calculator/fullwidth.h"

#include <charconv>
#include <limits>
#include <string>
#include <system_error>

namespace {

bool is_space(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');  // 0x09..0x0D
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

bool is_exponent_letter(char c)
{
    return c == 'e' || c == 'E' || c == 'd' || c == 'D';
}

std::size_t skip_space(const std::string& text, std::size_t pos)
{
    while (pos < text.size() && is_space(text[pos]))
        ++pos;
    return pos;
}

// Where a decimal prefix overflowed or underflowed the double range: only the
// side of 1 matters, so a rough decimal magnitude of the first non-zero digit
// is enough. Saturating, since exponents may be arbitrarily long.
bool beyond_double_range_is_large(const char* first, const char* last)
{
    long long magnitude = 0;  // E of 0.d1d2... x 10^E
    bool seen_nonzero = false;
    bool after_point = false;
    const char* p = first;
    for (; p != last && (is_digit(*p) || *p == '.'); ++p) {
        if (*p == '.') {
            after_point = true;
            continue;
        }
        seen_nonzero = seen_nonzero || *p != '0';
        if (!after_point && seen_nonzero)
            ++magnitude;
        else if (after_point && !seen_nonzero)
            --magnitude;
    }
    long long exponent = 0;
    if (p != last) {  // the exponent letter, already rewritten to 'e'
        ++p;
        bool negative = false;
        if (*p == '+' || *p == '-')
            negative = *p++ == '-';
        for (; p != last; ++p)
            if (exponent < 1'000'000'000)
                exponent = exponent * 10 + (*p - '0');
        if (negative)
            exponent = -exponent;
    }
    return magnitude + exponent > 0;
}

// The digits of a text as the nearest double: the grammar picks the prefix,
// std::from_chars rounds it correctly.
double text_to_double(std::string text)
{
    std::size_t pos = skip_space(text, 0);
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        negative = text[pos++] == '-';

    const std::size_t number_start = pos;
    std::size_t digits = 0;
    while (pos < text.size() && is_digit(text[pos])) {
        ++pos;
        ++digits;
    }
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        while (pos < text.size() && is_digit(text[pos])) {
            ++pos;
            ++digits;
        }
    }
    if (digits == 0)
        return 0.0;  // a sign or a point alone is no number, and no number is +0

    // An exponent counts only when a digit follows its letter and sign.
    if (pos < text.size() && is_exponent_letter(text[pos])) {
        std::size_t exp_pos = pos + 1;
        if (exp_pos < text.size() && (text[exp_pos] == '+' || text[exp_pos] == '-'))
            ++exp_pos;
        if (exp_pos < text.size() && is_digit(text[exp_pos])) {
            text[pos] = 'e';  // from_chars knows no d/D exponents
            pos = exp_pos;
            while (pos < text.size() && is_digit(text[pos]))
                ++pos;
        }
    }

    const char* first = text.data() + number_start;
    const char* last = text.data() + pos;
    double magnitude = 0.0;
    const auto [end, error] = std::from_chars(first, last, magnitude, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        // from_chars leaves the value alone here; the range rule is ours.
        magnitude = beyond_double_range_is_large(first, last)
            ? std::numeric_limits<double>::infinity()
            : 0.0;
    } else if (error != std::errc{} || end != last) {
        magnitude = 0.0;  // cannot happen for a prefix the grammar accepted
    }
    return negative ? -magnitude : magnitude;
}

} // namespace

std::int32_t to_integer(std::string_view gbk_text)
{
    const std::string text = normalize_fullwidth_text(gbk_text);
    std::size_t pos = skip_space(text, 0);
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        negative = text[pos++] == '-';

    // Unsigned arithmetic wraps modulo 2^32 by definition: the value wraps
    // rather than saturates, as the period count has always done.
    std::uint32_t value = 0;
    for (; pos < text.size() && is_digit(text[pos]); ++pos)
        value = value * 10u + static_cast<std::uint32_t>(text[pos] - '0');
    if (negative)
        value = 0u - value;
    return static_cast<std::int32_t>(value);  // two's complement since C++20
}

float to_float(std::string_view gbk_text)
{
    return to_float(text_to_double(normalize_fullwidth_text(gbk_text)));
}

float to_float(double value)
{
    // The conversion rounds to nearest, ties to even, and gives an infinity
    // of its sign beyond the single range (IEEE 754 narrowing).
    return static_cast<float>(value);
}
