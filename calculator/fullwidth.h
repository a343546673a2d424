// Full-width characters of GBK mapped to their ASCII forms, so that numbers
// typed with a Chinese input method read like their ASCII spelling.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The ASCII byte for a two-byte GBK character, or nothing when it has none.
std::optional<char> map_fullwidth_char(unsigned char lead, unsigned char trail);

// A copy of a GBK text with every mappable two-byte character replaced by its
// ASCII byte; a lead byte with nothing after it is dropped.
std::string normalize_fullwidth_text(std::string_view gbk_text);
