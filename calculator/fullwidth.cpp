#include "calculator/fullwidth.h"

std::optional<char> map_fullwidth_char(unsigned char lead, unsigned char trail)
{
    if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE)
        return static_cast<char>(trail - 0x80);  // row A3 mirrors ASCII 0x21..0x7E
    if (lead == 0xA1) {
        switch (trail) {
        case 0xA1: return ' ';
        case 0xAB: return '~';
        case 0xEE:
        case 0xEF: return '*';  // white and black star
        default: break;
        }
    }
    return std::nullopt;
}

std::string normalize_fullwidth_text(std::string_view gbk_text)
{
    std::string mapped(gbk_text.size(), '\0');  // never longer than the input
    std::size_t out = 0;
    for (std::size_t i = 0; i < gbk_text.size() && gbk_text[i] != '\0'; ++i) {
        const auto lead = static_cast<unsigned char>(gbk_text[i]);
        if (lead < 0x80) {
            mapped[out++] = static_cast<char>(lead);
            continue;
        }
        // Every high byte starts a pair, whatever follows; a lead byte cut off
        // by the end of the text is dropped rather than left dangling.
        if (i + 1 == gbk_text.size() || gbk_text[i + 1] == '\0')
            break;
        const auto trail = static_cast<unsigned char>(gbk_text[++i]);
        if (const auto ascii = map_fullwidth_char(lead, trail)) {
            mapped[out++] = *ascii;
        } else {
            mapped[out++] = static_cast<char>(lead);
            mapped[out++] = static_cast<char>(trail);
        }
    }
    mapped.resize(out);
    return mapped;
}
