// Numbers to the texts the window shows: the general form with 6 significant
// digits for singles and 13 for doubles, halves away from zero, exponents with
// a sign and three digits. Independent of the C locale and of any setting.
//
//   float_to_text(3000.5f)      -> "3000.5"
//   float_to_text(123456.5f)    -> "123457"
//   float_to_text(1200000.0f)   -> "1.2e+006"
//   float_to_text(999999.5f)    -> "1e+006"
//   float_to_text(0.00001f)     -> "1e-005"
//   float_to_text(-0.0f)        -> "0"
//   double_to_text(1200000.0)   -> "1200000"
//   double_to_text(6659.340087890625) -> "6659.340087891"
//   double_to_text(9999999999999.5)   -> "1e+013"
//   double_to_text(1.2345678901235)   -> "1.234567890124"  (17 digits first, then 13)
//   double_to_text(-infinity)   -> "-1.#INF"
#pragma once

#include <cstddef>
#include <string_view>

// A number's text, held in place (no allocation); never longer than 20 bytes
// ("-1.234567890123e-308"), always NUL-terminated.
class NumberText {
public:
    std::string_view view() const { return {bytes_, size_}; }
    const char* c_str() const { return bytes_; }
    void append(char c) { bytes_[size_++] = c; }

private:
    char bytes_[24] = {};
    std::size_t size_ = 0;
};

// x rounded to 6 significant digits, halves away from zero, in extended
// precision (1e-39 and above; smaller subnormals go to multiples of 1e-44).
long double round_to_6_digits(float x);
NumberText float_to_text(float x);
NumberText double_to_text(double x);
