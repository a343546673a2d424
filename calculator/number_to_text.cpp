#include "calculator/number_to_text.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// Once, before anything formats: log10 2 in extended precision, kept as the
// nearest double. Only read afterwards.
const double log10_of_2 = static_cast<double>(std::log10(2.0L));

// The doubles nearest to 10^0 .. 10^38; |k| never exceeds 38 for a single.
constexpr double powers_of_ten[] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
    1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19,
    1e20, 1e21, 1e22, 1e23, 1e24, 1e25, 1e26, 1e27, 1e28, 1e29,
    1e30, 1e31, 1e32, 1e33, 1e34, 1e35, 1e36, 1e37, 1e38,
};

constexpr std::uint64_t default_nan_bits = 0xFFF8'0000'0000'0000;  // what 0/0 gives

void append_text(NumberText& text, std::string_view s)
{
    for (char c : s)
        text.append(c);
}

// Digits d1..dP of |x| = 0.d1d2... x 10^E after both roundings.
struct RoundedDigits {
    char digits[17];
    int count;  // significant digits kept, trailing zeros gone
    int e;
};

RoundedDigits round_twice(double magnitude, int precision)
{
    // Step 1: 17 significant digits. to_chars rounds the exact value half to
    // even where the first rounding wants half up; the two differ only on an
    // exact tie with an even 17th digit, where neither carries, so the digits
    // that the second rounding looks at (1..precision+1 <= 17th) agree.
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, magnitude,
                                   std::chars_format::scientific, 16).ptr;
    // buf holds "d.dddddddddddddddde+XX".
    char digits17[17];
    digits17[0] = buf[0];
    for (int i = 1; i < 17; ++i)
        digits17[i] = buf[i + 1];
    int exponent = 0;
    std::from_chars(buf + 20, end, exponent);
    if (buf[19] == '-')
        exponent = -exponent;
    int count17 = 17;
    while (count17 > 1 && digits17[count17 - 1] == '0')
        --count17;

    // Step 2: to `precision` digits, looking only at the 17-digit string.
    RoundedDigits r{};
    r.e = exponent + 1;
    for (int i = 0; i < precision; ++i)
        r.digits[i] = i < count17 ? digits17[i] : '0';
    if (count17 > precision && digits17[precision] >= '5') {
        int i = precision - 1;
        while (i >= 0 && r.digits[i] == '9')
            r.digits[i--] = '0';
        if (i >= 0) {
            ++r.digits[i];
        } else {  // carried out of the top: the next power of ten
            r.digits[0] = '1';
            ++r.e;
        }
    }
    r.count = precision;
    while (r.count > 1 && r.digits[r.count - 1] == '0')
        --r.count;
    return r;
}

NumberText general_form(double x, int precision)
{
    NumberText text;
    const auto bits = std::bit_cast<std::uint64_t>(x);
    const bool negative = std::signbit(x);
    if (std::isnan(x)) {
        append_text(text, bits == default_nan_bits ? "-1.#IND" : negative ? "-1.#QNAN" : "1.#QNAN");
        return text;
    }
    if (std::isinf(x)) {
        append_text(text, negative ? "-1.#INF" : "1.#INF");
        return text;
    }
    if (x == 0.0) {  // either sign: never "-0"
        text.append('0');
        return text;
    }

    const RoundedDigits r = round_twice(std::fabs(x), precision);
    if (negative)
        text.append('-');
    const int exponent = r.e - 1;
    if (exponent < -4 || exponent >= precision) {
        text.append(r.digits[0]);
        if (r.count > 1) {
            text.append('.');
            for (int i = 1; i < r.count; ++i)
                text.append(r.digits[i]);
        }
        text.append('e');
        text.append(exponent < 0 ? '-' : '+');
        const int magnitude = std::abs(exponent);
        text.append(static_cast<char>('0' + magnitude / 100));
        text.append(static_cast<char>('0' + magnitude / 10 % 10));
        text.append(static_cast<char>('0' + magnitude % 10));
    } else if (r.e <= 0) {
        text.append('0');
        text.append('.');
        for (int i = 0; i < -r.e; ++i)
            text.append('0');
        for (int i = 0; i < r.count; ++i)
            text.append(r.digits[i]);
    } else {
        for (int i = 0; i < r.e; ++i)
            text.append(i < r.count ? r.digits[i] : '0');
        if (r.count > r.e) {
            text.append('.');
            for (int i = r.e; i < r.count; ++i)
                text.append(r.digits[i]);
        }
    }
    return text;
}

} // namespace

long double round_to_6_digits(float x)
{
    // Step 1: the binary exponent as an 8-bit signed number: -127 for zeros
    // and subnormals, -128 for infinities and not-a-number.
    const auto field = static_cast<std::uint8_t>((std::bit_cast<std::uint32_t>(x) >> 23) & 0xFF);
    const int e = static_cast<std::int8_t>(static_cast<std::uint8_t>(field - 127));

    // Step 2: a first guess of the decimal exponent, truncated toward zero.
    int k = static_cast<int>(static_cast<long double>(e) * log10_of_2);

    // Steps 3 and 4: scale |x| near [1, 10).
    double p = powers_of_ten[std::abs(k)];
    const long double magnitude = std::fabs(static_cast<long double>(x));
    long double m = k > 0 ? magnitude / p : magnitude * p;

    // Step 5: the guess can be one decade off either way; correct it once and
    // bring m to six integer digits. A subnormal stays short of that, which is
    // what rounds it to a multiple of 1e-44.
    if (m >= 10.0) {
        p = p * 10.0;
        k = k + 1;
        m = m * 1e4;
    } else if (m < 1.0) {
        p = p * 10.0;
        k = k - 1;
        m = m * 1e6;
    } else {
        m = m * 1e5;
    }

    // Step 6: round the six digits half away from zero (m is a magnitude).
    const double md = static_cast<double>(m);
    double i = std::trunc(md);
    if (md - i >= 0.5)
        i = i + 1.0;

    // Step 7: the sign goes onto the scale, so a zero of either sign gives +0.
    const double s = x < 0.0f ? -p : p;

    // Step 8: back to the value's own decade.
    if (k > 0)
        return static_cast<long double>(i) * (static_cast<long double>(s) * 1e-5);
    return static_cast<long double>(i) / (static_cast<long double>(s) * 1e5);
}

NumberText float_to_text(float x)
{
    return general_form(static_cast<double>(round_to_6_digits(x)), 6);
}

NumberText double_to_text(double x)
{
    return general_form(x, 13);
}
