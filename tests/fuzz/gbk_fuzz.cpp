// Arbitrary bytes across the GBK boundary in both directions. Built and run
// by scripts/fuzz-gbk.sh, outside the normal build.
//
// What must hold:
// - Any text comes back from bytes exactly, except that a lone surrogate
//   (which Qt's UTF-8 writes as '?') and the 24 private-use characters that
//   GB18030-2022 took back from the user-defined area (no byte form left)
//   come back as '?'.
// - Bytes made of GBK or GB18030 characters come back exactly, except the
//   seven second forms of a character that has a shorter one: A2E3 (the euro
//   sign, 80 in code page 936) and six four-byte forms of characters that
//   GB18030 keeps in two bytes (95329031 -> FE51 and so on).
// - Any other bytes read as the characters they hold with U+FFFD for each
//   byte that starts none, in place; that text then survives as above.
#include "runtime/gbk.h"

#include <iconv.h>

#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

bool lone_surrogate_at(const QString& s, qsizetype i)
{
    const QChar c = s.at(i);
    if (c.isHighSurrogate())
        return i + 1 >= s.size() || !s.at(i + 1).isLowSurrogate();
    if (c.isLowSurrogate())
        return i == 0 || !s.at(i - 1).isHighSurrogate();
    return false;
}

bool without_byte_form(char16_t c)
{
    static constexpr char16_t taken_back[] = {
        0xE78D, 0xE78E, 0xE78F, 0xE790, 0xE791, 0xE792, 0xE793, 0xE794, 0xE795, 0xE796, 0xE816, 0xE817,
        0xE818, 0xE81E, 0xE826, 0xE82B, 0xE82C, 0xE831, 0xE832, 0xE83B, 0xE843, 0xE854, 0xE855, 0xE864,
    };
    return std::find(std::begin(taken_back), std::end(taken_back), c) != std::end(taken_back);
}

void text_survives(const QString& text)
{
    QString expected = text;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (lone_surrogate_at(text, i) || without_byte_form(text.at(i).unicode()))
            expected[i] = QLatin1Char('?');
    }
    check(rt::gbk_to_qstring(rt::qstring_to_gbk(text)) == expected);
}

// Whether iconv reads the whole unit as one character of the charset.
bool reads_as(const char* charset, std::string_view unit)
{
    static const iconv_t gbk = iconv_open("UTF-8", "GBK");
    static const iconv_t gb18030 = iconv_open("UTF-8", "GB18030");
    const iconv_t cd = std::string_view(charset) == "GBK" ? gbk : gb18030;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char buffer[16];
    char* in = const_cast<char*>(unit.data());
    std::size_t in_left = unit.size();
    char* out = buffer;
    std::size_t out_left = sizeof buffer;
    return iconv(cd, &in, &in_left, &out, &out_left) != static_cast<std::size_t>(-1) && in_left == 0;
}

// The length of the character starting at bytes[i], or 0 when none does.
std::size_t character_length(std::string_view bytes, std::size_t i)
{
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead <= 0x80)
        return 1;  // ASCII, or the euro sign of code page 936
    if (lead == 0xFF || i + 1 >= bytes.size())
        return 0;
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    const std::size_t len = second >= 0x30 && second <= 0x39 ? 4 : 2;
    if (i + len > bytes.size())
        return 0;
    const std::string_view unit = bytes.substr(i, len);
    return reads_as("GBK", unit) || reads_as("GB18030", unit) ? len : 0;
}

std::string_view shorter_form(std::string_view unit)
{
    struct Pair {
        std::string_view second, first;
    };
    static constexpr Pair pairs[] = {
        {"\xA2\xE3", "\x80"},
        {"\x95\x32\x90\x31", "\xFE\x51"},
        {"\x95\x32\x90\x33", "\xFE\x52"},
        {"\x95\x32\x97\x30", "\xFE\x53"},
        {"\x95\x36\xB9\x37", "\xFE\x6C"},
        {"\x96\x30\xBA\x35", "\xFE\x76"},
        {"\x96\x35\xB6\x30", "\xFE\x91"},
    };
    for (const Pair& p : pairs)
        if (unit == p.second)
            return p.first;
    return unit;
}

void bytes_survive(std::string_view bytes)
{
    const QString text = rt::gbk_to_qstring(bytes);
    QString expected_text;
    std::string expected_bytes;
    bool all_characters = true;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t len = character_length(bytes, i);
        if (len == 0) {
            expected_text += QChar(QChar::ReplacementCharacter);
            all_characters = false;
            ++i;
            continue;
        }
        const std::string_view unit = bytes.substr(i, len);
        expected_text += rt::gbk_to_qstring(unit);
        expected_bytes += shorter_form(unit);
        i += len;
    }
    check(text == expected_text);
    const std::string back = rt::qstring_to_gbk(text);
    if (all_characters)
        check(back == expected_bytes);
    check(rt::gbk_to_qstring(back) == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    bytes_survive(bytes);
    // The same bytes as UTF-16 code units, lone surrogates and all.
    QString units;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        units += QChar(char16_t(data[i] | data[i + 1] << 8));
    text_survives(units);
    text_survives(QString::fromUtf8(bytes.data(), qsizetype(bytes.size())));
    return 0;
}
