#include "runtime/gbk.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>

namespace rt {
namespace {

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts as much of [in, in + size) as it can, appending to out.
    // Returns the number of bytes consumed; stops at the first byte sequence
    // the target or source cannot take.
    std::size_t convert(const char* in, std::size_t size, std::string& out) const {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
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

const Converter& utf8_to_gbk() {
    static const Converter c("GBK", "UTF-8");
    return c;
}
const Converter& utf8_to_gb18030() {
    static const Converter c("GB18030", "UTF-8");
    return c;
}
const Converter& gbk_to_utf8() {
    static const Converter c("UTF-8", "GBK");
    return c;
}
const Converter& gb18030_to_utf8() {
    static const Converter c("UTF-8", "GB18030");
    return c;
}

std::size_t utf8_sequence_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

}  // namespace

std::string qstring_to_gbk(const QString& text) {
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
        pos += utf8_to_gbk().convert(utf8.constData() + pos, size - pos, out);
        if (pos >= size)
            break;
        // GBK lacks this character: its GB18030 form keeps it.
        std::size_t len = std::min(utf8_sequence_length(static_cast<unsigned char>(utf8[pos])), size - pos);
        if (utf8_to_gb18030().convert(utf8.constData() + pos, len, out) == 0)
            out += '?';
        pos += len;
    }
    return out;
}

QString gbk_to_qstring(std::string_view gbk) {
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
        if (four_byte && gb18030_to_utf8().convert(gbk.data() + pos, 4, utf8) == 4) {
            pos += 4;
        } else if (two_byte && gb18030_to_utf8().convert(gbk.data() + pos, 2, utf8) == 2) {
            pos += 2;
        } else {
            utf8 += "\xEF\xBF\xBD";
            pos += 1;
        }
    }
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace rt
