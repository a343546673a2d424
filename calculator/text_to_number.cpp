#include "calculator/text_to_number.h"

#include "calculator/fullwidth.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

namespace {

bool is_space(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');  // 0x09..0x0D
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_exponent_letter(char c) { return c == 'e' || c == 'E' || c == 'd' || c == 'D'; }

std::size_t skip_space(std::string_view text, std::size_t pos)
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

// The exact powers of ten of a double.
constexpr double exact_powers_of_ten[] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22,
};

// A decimal prefix the grammar accepted, rounded correctly by std::from_chars.
double correctly_rounded(std::string_view number, std::size_t letter_pos)
{
    std::string rewritten;
    if (letter_pos != std::string_view::npos && number[letter_pos] != 'e' && number[letter_pos] != 'E') {
        rewritten.assign(number);
        rewritten[letter_pos] = 'e';  // from_chars knows no d/D exponents
        number = rewritten;
    }
    const char* first = number.data();
    const char* last = first + number.size();
    double value = 0.0;
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        // from_chars leaves the value alone here; the range rule is ours.
        return beyond_double_range_is_large(first, last) ? std::numeric_limits<double>::infinity() : 0.0;
    }
    if (error != std::errc{} || end != last)
        return 0.0;  // cannot happen for a prefix the grammar accepted
    return value;
}

// The real prefix of a (mapped) text as the nearest double.
double text_to_double(std::string_view text)
{
    std::size_t pos = skip_space(text, 0);
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        negative = text[pos++] == '-';

    // The mantissa's digits as one integer w (while it stays exact), so that
    // the value is w x 10^(exponent - fraction_digits).
    const std::size_t number_start = pos;
    std::uint64_t w = 0;
    std::size_t digits = 0;
    long long fraction_digits = 0;
    bool w_exact = true;
    const auto take_digit = [&](char c) {
        if (w > (std::uint64_t{1} << 53) / 10)
            w_exact = false;
        w = w * 10 + static_cast<unsigned>(c - '0');
        ++digits;
    };
    for (; pos < text.size() && is_digit(text[pos]); ++pos)
        take_digit(text[pos]);
    if (pos < text.size() && text[pos] == '.') {
        for (++pos; pos < text.size() && is_digit(text[pos]); ++pos) {
            take_digit(text[pos]);
            ++fraction_digits;
        }
    }
    if (digits == 0)
        return 0.0;  // a sign or a point alone is no number, and no number is +0

    // An exponent counts only when a digit follows its letter and sign.
    std::size_t letter_pos = std::string_view::npos;
    long long exponent = 0;
    if (pos < text.size() && is_exponent_letter(text[pos])) {
        std::size_t exp_pos = pos + 1;
        bool exp_negative = false;
        if (exp_pos < text.size() && (text[exp_pos] == '+' || text[exp_pos] == '-'))
            exp_negative = text[exp_pos++] == '-';
        if (exp_pos < text.size() && is_digit(text[exp_pos])) {
            letter_pos = pos - number_start;
            for (pos = exp_pos; pos < text.size() && is_digit(text[pos]); ++pos)
                if (exponent < 1'000'000)
                    exponent = exponent * 10 + (text[pos] - '0');
            if (exp_negative)
                exponent = -exponent;
        }
    }

    // When w and the power of ten are both exact doubles, one multiplication
    // or division is the correctly rounded value: most typed amounts end here.
    const long long scale = exponent - fraction_digits;
    double magnitude;
    if (w_exact && w <= (std::uint64_t{1} << 53) && scale >= -22 && scale <= 22) {
        magnitude = scale >= 0 ? static_cast<double>(w) * exact_powers_of_ten[scale]
                               : static_cast<double>(w) / exact_powers_of_ten[-scale];
    } else {
        magnitude = correctly_rounded(text.substr(number_start, pos - number_start), letter_pos);
    }
    return negative ? -magnitude : magnitude;
}

// The text up to its first NUL, and whether it has no high byte: such a text
// maps to itself and needs no copy.
struct ScannedText {
    std::string_view text;
    bool ascii;
};

ScannedText scan(std::string_view text)
{
    bool ascii = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\0')
            return {text.substr(0, i), ascii};
        ascii = ascii && static_cast<unsigned char>(text[i]) < 0x80;
    }
    return {text, ascii};
}

std::int32_t mapped_text_to_integer(std::string_view text)
{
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

}  // namespace

std::int32_t to_integer(std::string_view gbk_text)
{
    const auto [text, ascii] = scan(gbk_text);
    return ascii ? mapped_text_to_integer(text) : mapped_text_to_integer(normalize_fullwidth_text(text));
}

float to_float(std::string_view gbk_text)
{
    const auto [text, ascii] = scan(gbk_text);
    return to_float(ascii ? text_to_double(text) : text_to_double(normalize_fullwidth_text(text)));
}

float to_float(double value)
{
    // The conversion rounds to nearest, ties to even, and gives an infinity
    // of its sign beyond the single range (IEEE 754 narrowing).
    return static_cast<float>(value);
}
