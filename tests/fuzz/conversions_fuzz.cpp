// Arbitrary bytes through the text conversions and the full-width mapping,
// and through the number formats as bit patterns. Built and run by
// scripts/fuzz-conversions.sh, outside the normal build.
#include "calculator/fullwidth.h"
#include "calculator/number_to_text.h"
#include "calculator/text_to_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

void check_text(const NumberText& text)
{
    const std::string_view view = text.view();
    check(!view.empty() && view.size() <= 20);
    check(view != "-0");
    check(text.c_str()[view.size()] == '\0');
}

// A finite single's text reads back to a single whose text is the same.
void check_six_digit_text(float x)
{
    const NumberText text = float_to_text(x);
    check_text(text);
    if (!std::isfinite(x))
        return;
    const float back = to_float(text.view());
    check(std::isfinite(back));
    check(float_to_text(back).view() == text.view());
}

// A double's text reads back (as the nearest double) to the same text, where
// the doubles are dense enough to hold 13 digits.
void check_thirteen_digit_text(double x)
{
    const NumberText text = double_to_text(x);
    check_text(text);
    if (!std::isfinite(x) || std::fabs(x) < 1e-300)
        return;
    const std::string_view view = text.view();
    double back = 0;
    const auto result = std::from_chars(view.data(), view.data() + view.size(), back);
    check(result.ec == std::errc{} && result.ptr == view.data() + view.size());
    check(double_to_text(back).view() == view);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const std::string mapped = normalize_fullwidth_text(bytes);
    check(mapped.size() <= size);
    check(mapped.find('\0') == std::string::npos);
    const std::string_view until_nul = bytes.substr(0, std::min(bytes.find('\0'), size));
    if (std::all_of(until_nul.begin(), until_nul.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        check(mapped == until_nul);  // nothing to map: the copy is the text

    (void)to_integer(bytes);
    const float value = to_float(bytes);
    check_six_digit_text(value);

    if (size >= sizeof(float)) {
        float f;
        std::memcpy(&f, data, sizeof f);
        check_six_digit_text(f);
    }
    if (size >= sizeof(double)) {
        double d;
        std::memcpy(&d, data, sizeof d);
        check_thirteen_digit_text(d);
        check_six_digit_text(to_float(d));
    }
    return 0;
}
