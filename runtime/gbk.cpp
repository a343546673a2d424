#include "runtime/gbk.h"

#include <iconv.h>

#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>

namespace rt {
namespace {

// iconv_open's documented failure value.
const auto not_open = reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr): iconv's own convention

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (cd_ != not_open)
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts as much of [in, in + size) as it can, appending to out.
    // Returns the number of bytes consumed; stops at the first byte sequence
    // the target or source cannot take.
    std::size_t convert(const char* in, std::size_t size, std::string& out) const
    {
        if (cd_ == not_open)
            return 0;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in);
        std::size_t left = size;
        char buffer[256];
        while (left > 0) {
            char* dst = buffer;
            std::size_t room = sizeof buffer;
            std::size_t r = iconv(cd_, &src, &left, &dst, &room);
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            if (r == static_cast<std::size_t>(-1) && errno != E2BIG)
                break;
        }
        return size - left;
    }

private:
    iconv_t cd_;
};

const Converter& utf8_to_gbk()
{
    static const Converter c("GBK", "UTF-8");
    return c;
}
const Converter& utf8_to_gb18030()
{
    static const Converter c("GB18030", "UTF-8");
    return c;
}
const Converter& gbk_to_utf8()
{
    static const Converter c("UTF-8", "GBK");
    return c;
}
const Converter& gb18030_to_utf8()
{
    static const Converter c("UTF-8", "GB18030");
    return c;
}

std::size_t utf8_sequence_length(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 1;
}

// iconv drops the tag characters U+E0000 to U+E007F (as in emoji flags) in
// both directions without a word, so their four-byte forms, counted from
// U+10000 at 0x90308130, are worked out here.
constexpr char32_t first_tag = 0xE0000;
constexpr char32_t last_tag = 0xE007F;
constexpr std::uint32_t linear_of_u10000 = 189000;

bool is_tag(char32_t code) { return code >= first_tag && code <= last_tag; }

// Where the next tag character starts in the UTF-8 [pos, size), or size.
std::size_t next_tag(const QByteArray& utf8, std::size_t pos, std::size_t size)
{
    const auto* u = reinterpret_cast<const unsigned char*>(utf8.constData());
    for (; pos + 3 < size; ++pos)
        if (u[pos] == 0xF3 && u[pos + 1] == 0xA0 && (u[pos + 2] & 0xFE) == 0x80)
            return pos;
    return size;
}

void append_tag_in_gb18030(const char* utf8, std::string& out)
{
    const auto* u = reinterpret_cast<const unsigned char*>(utf8);
    const char32_t code = first_tag | char32_t(u[2] & 0x01) << 6 | char32_t(u[3] & 0x3F);
    std::uint32_t linear = linear_of_u10000 + (code - 0x10000);
    const auto b4 = static_cast<char>(0x30 + linear % 10);
    linear /= 10;
    const auto b3 = static_cast<char>(0x81 + linear % 126);
    linear /= 126;
    const auto b2 = static_cast<char>(0x30 + linear % 10);
    const auto b1 = static_cast<char>(0x81 + linear / 10);
    out += {b1, b2, b3, b4};
}

// The four bytes read as a GB18030 four-byte form beyond 16 bits; 0 when
// they are none. The first two bytes are known to be lead and digit.
char32_t four_byte_code(const char* gbk)
{
    const auto* b = reinterpret_cast<const unsigned char*>(gbk);
    if (b[2] < 0x81 || b[2] > 0xFE || b[3] < 0x30 || b[3] > 0x39)
        return 0;
    const std::uint32_t linear =
        ((std::uint32_t(b[0] - 0x81) * 10 + (b[1] - 0x30)) * 126 + (b[2] - 0x81)) * 10 + (b[3] - 0x30);
    return linear < linear_of_u10000 ? 0 : char32_t(0x10000 + (linear - linear_of_u10000));
}

void append_tag_in_utf8(char32_t code, std::string& out)
{
    out += {static_cast<char>(0xF0 | (code >> 18)), static_cast<char>(0x80 | ((code >> 12) & 0x3F)),
            static_cast<char>(0x80 | ((code >> 6) & 0x3F)), static_cast<char>(0x80 | (code & 0x3F))};
}

}  // namespace

std::string qstring_to_gbk(const QString& text)
{
    // ASCII is the same in GBK: no round trip through UTF-8 and iconv.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; })) {
        const QByteArray ascii = text.toLatin1();
        return std::string(ascii.constData(), static_cast<std::size_t>(ascii.size()));
    }
    const QByteArray utf8 = text.toUtf8();
    std::string out;
    out.reserve(static_cast<std::size_t>(utf8.size()));
    std::size_t pos = 0;
    const std::size_t size = static_cast<std::size_t>(utf8.size());
    while (pos < size) {
        const std::size_t tag = next_tag(utf8, pos, size);
        pos += utf8_to_gbk().convert(utf8.constData() + pos, tag - pos, out);
        if (pos >= size)
            break;
        if (pos == tag) {
            append_tag_in_gb18030(utf8.constData() + pos, out);
            pos += 4;
            continue;
        }
        // GBK lacks this character: its GB18030 form keeps it.
        std::size_t len = std::min(utf8_sequence_length(static_cast<unsigned char>(utf8.constData()[pos])), size - pos);
        if (utf8_to_gb18030().convert(utf8.constData() + pos, len, out) == 0)
            out += '?';
        pos += len;
    }
    return out;
}

QString gbk_to_qstring(std::string_view gbk)
{
    if (std::all_of(gbk.begin(), gbk.end(), [](char b) { return static_cast<unsigned char>(b) < 0x80; }))
        return QString::fromLatin1(gbk.data(), static_cast<qsizetype>(gbk.size()));
    std::string utf8;
    utf8.reserve(gbk.size() * 3 / 2);
    std::size_t pos = 0;
    while (pos < gbk.size()) {
        pos += gbk_to_utf8().convert(gbk.data() + pos, gbk.size() - pos, utf8);
        if (pos >= gbk.size())
            break;
        const auto b0 = static_cast<unsigned char>(gbk[pos]);
        const bool four_byte = pos + 3 < gbk.size() && b0 >= 0x81 && b0 <= 0xFE &&
                               static_cast<unsigned char>(gbk[pos + 1]) >= 0x30 &&
                               static_cast<unsigned char>(gbk[pos + 1]) <= 0x39;
        const auto b1 = pos + 1 < gbk.size() ? static_cast<unsigned char>(gbk[pos + 1]) : 0;
        // Two bytes that GBK leaves undefined, such as the user-defined area
        // where the private-use characters go.
        const bool two_byte = b0 >= 0x81 && b0 <= 0xFE && b1 >= 0x40 && b1 <= 0xFE && b1 != 0x7F;
        if (four_byte && is_tag(four_byte_code(gbk.data() + pos))) {
            append_tag_in_utf8(four_byte_code(gbk.data() + pos), utf8);
            pos += 4;
        } else if (four_byte && gb18030_to_utf8().convert(gbk.data() + pos, 4, utf8) == 4) {
            pos += 4;
        } else if (two_byte && gb18030_to_utf8().convert(gbk.data() + pos, 2, utf8) == 2) {
            pos += 2;
        } else {
            utf8 += "\xEF\xBF\xBD";
            pos += 1;
        }
    }
    // fromUtf8 would drop a leading U+FEFF.
    QStringDecoder from_utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return from_utf8(QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

std::string gbk_of(std::string_view utf8)
{
    return qstring_to_gbk(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

}  // namespace rt
