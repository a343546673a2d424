#include "calculator/number_to_text.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// Once, before anything formats: log10 2 in extended precision, kept as the
// nearest double. Only read afterwards.
const double log10_of_2 = static_cast<double>(std::log10(2.0L));

// Step 2's k for every 8-bit exponent e, from the extended product e x log10 2
// truncated toward zero, worked out once here so that no call has to switch
// the x87 rounding to truncation and back.
const auto decade_guesses = [] {
    std::array<int, 256> k{};
    for (int e = -128; e <= 127; ++e)
        k[static_cast<std::size_t>(e + 128)] =  // NOLINT(bugprone-misplaced-widening-cast): e + 128 is 0 to 255
            static_cast<int>(std::trunc(static_cast<long double>(e) * log10_of_2));
    return k;
}();

// The doubles nearest to 10^0 .. 10^38; |k| never exceeds 38 for a single.
constexpr double powers_of_ten[] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12,
    1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22, 1e23, 1e24, 1e25,
    1e26, 1e27, 1e28, 1e29, 1e30, 1e31, 1e32, 1e33, 1e34, 1e35, 1e36, 1e37, 1e38,
};

constexpr std::uint64_t default_nan_bits = 0xFFF8'0000'0000'0000;  // what 0/0 gives

void append_text(NumberText& text, std::string_view s)
{
    for (char c : s)
        text.append(c);
}

__extension__ typedef unsigned __int128 uint128;  // GCC and Clang both have it

constexpr std::uint64_t integer_powers_of_ten[] = {
    1ull,
    10ull,
    100ull,
    1000ull,
    10000ull,
    100000ull,
    1000000ull,
    10000000ull,
    100000000ull,
    1000000000ull,
    10000000000ull,
    100000000000ull,
    1000000000000ull,
    10000000000000ull,
    100000000000000ull,
    1000000000000000ull,
    10000000000000000ull,
    100000000000000000ull,
};
constexpr std::uint64_t ten_to_16 = integer_powers_of_ten[16];
constexpr std::uint64_t ten_to_17 = integer_powers_of_ten[17];

constexpr auto powers_of_five = [] {
    std::array<std::uint64_t, 28> p{};  // 5^27 is the last below 2^64
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 5;
    return p;
}();

// |x| = 0.d1d2...d17 x 10^e after the first rounding, digits as an integer.
struct SeventeenDigits {
    std::uint64_t digits;  // in [10^16, 10^17)
    int e;
};

// The first rounding done exactly in 128-bit integers: |x| = m x 2^b, so
// |x| x 10^t = m x 5^t x 2^(b+t). With 5^t below 2^64 this covers about
// 1e-11 <= |x| < 1e17, where every amount of the calculator lies.
bool seventeen_digits_by_integers(double magnitude, SeventeenDigits& out)
{
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const int field = static_cast<int>(bits >> 52);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t m = field == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    const int b = field == 0 ? -1074 : field - 1075;

    // e is floor(log10 |x|) + 1; the guess from the binary exponent is at
    // most one off, and the check below moves it.
    const int log2_floor = b + 63 - std::countl_zero(m);
    int e = ((log2_floor * 78913) >> 18) + 1;  // 78913 / 2^18 is just below log10 2
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int t = 17 - e;
        if (t < 0 || t > 27)
            return false;
        const uint128 n = static_cast<uint128>(m) * powers_of_five[static_cast<std::size_t>(t)];
        const int shift = b + t;
        std::uint64_t integer;
        bool round_up = false;
        if (shift >= 0) {
            if (shift > 60)
                return false;
            integer = static_cast<std::uint64_t>(n << shift);
        } else {
            if (-shift > 120)
                return false;
            const uint128 whole = n >> -shift;
            if (whole >= (static_cast<uint128>(1) << 64))
                return false;
            integer = static_cast<std::uint64_t>(whole);
            const uint128 rest = n - (whole << -shift);
            round_up = rest >= static_cast<uint128>(1) << (-shift - 1);  // half up
        }
        if (integer >= ten_to_17) {
            ++e;
        } else if (integer < ten_to_16) {
            --e;
        } else {
            out.digits = integer + (round_up ? 1 : 0);
            out.e = e;
            if (out.digits == ten_to_17) {  // 17 nines carried
                out.digits = ten_to_16;
                ++out.e;
            }
            return true;
        }
    }
    return false;
}

// The first rounding by the library, for magnitudes outside that range.
// to_chars rounds half to even, the first rounding half up: they differ only
// on an exact tie, a value of exactly 18 significant digits ending in 5, and
// no double outside the integer range has one (above it the doubles are even
// integers, below it their expansions are far longer than 18 digits).
SeventeenDigits seventeen_digits_by_library(double magnitude)
{
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 16).ptr;
    // buf holds "d.dddddddddddddddde+XX".
    SeventeenDigits r{static_cast<std::uint64_t>(buf[0] - '0'), 0};
    for (int i = 2; i < 18; ++i)
        r.digits = r.digits * 10 + static_cast<std::uint64_t>(buf[i] - '0');
    std::from_chars(buf + 20, end, r.e);
    if (buf[19] == '-')
        r.e = -r.e;
    ++r.e;
    return r;
}

// Digits d1..dP of |x| = 0.d1d2... x 10^E after both roundings.
struct RoundedDigits {
    char digits[17];
    int count;  // significant digits kept, trailing zeros gone
    int e;
};

template <int precision>
RoundedDigits round_twice(double magnitude)
{
    // First rounding: 17 significant digits of the exact value, half up.
    SeventeenDigits first;
    if (!seventeen_digits_by_integers(magnitude, first))
        first = seventeen_digits_by_library(magnitude);

    // Second rounding: to `precision` digits, looking only at the 17 digits
    // (digit precision+1 is 5 or more exactly when the dropped part is at
    // least half a unit).
    constexpr std::uint64_t unit = integer_powers_of_ten[17 - precision];
    std::uint64_t kept = first.digits / unit;
    if (first.digits % unit >= unit / 2)
        ++kept;
    RoundedDigits r{};
    r.e = first.e;
    if (kept == integer_powers_of_ten[precision]) {  // carried into a new decade
        kept = integer_powers_of_ten[precision - 1];
        ++r.e;
    }
    for (int i = precision - 2; i >= 0; i -= 2) {  // two digits a step
        const auto pair = kept % 100;
        kept /= 100;
        r.digits[i] = static_cast<char>('0' + pair / 10);
        r.digits[i + 1] = static_cast<char>('0' + pair % 10);
    }
    if (precision % 2 != 0)
        r.digits[0] = static_cast<char>('0' + kept);
    r.count = precision;
    while (r.count > 1 && r.digits[r.count - 1] == '0')
        --r.count;
    return r;
}

template <int precision>
NumberText general_form(double x)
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

    const RoundedDigits r = round_twice<precision>(std::fabs(x));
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

}  // namespace

long double round_to_6_digits(float x)
{
    // Step 1: the binary exponent as an 8-bit signed number: -127 for zeros
    // and subnormals, -128 for infinities and not-a-number.
    const auto field = static_cast<std::uint8_t>((std::bit_cast<std::uint32_t>(x) >> 23) & 0xFF);
    // NOLINTNEXTLINE(bugprone-signed-char-misuse): the 8-bit signed reading is the point
    const int e = static_cast<std::int8_t>(static_cast<std::uint8_t>(field - 127));

    // Step 2: a first guess of the decimal exponent, truncated toward zero.
    int k = decade_guesses[static_cast<std::size_t>(e + 128)];  // NOLINT(bugprone-misplaced-widening-cast): 0 to 255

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

NumberText float_to_text(float x) { return general_form<6>(static_cast<double>(round_to_6_digits(x))); }

NumberText double_to_text(double x) { return general_form<13>(x); }
