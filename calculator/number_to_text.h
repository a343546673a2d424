// Numbers to the texts the window shows: the general form with 6 significant
// digits for singles and 13 for doubles, halves away from zero, exponents with
// a sign and three digits. Independent of the C locale.
#pragma once

#include <cstddef>
#include <string_view>

// A number's text; never longer than 20 bytes.
class NumberText {
public:
    std::string_view view() const { return {bytes_, size_}; }
    void append(char c) { bytes_[size_++] = c; }

private:
    char bytes_[24] = {};
    std::size_t size_ = 0;
};

// x rounded to 6 significant digits, in extended precision.
long double round_to_6_digits(float x);
NumberText float_to_text(float x);
NumberText double_to_text(double x);
