// Full-width characters of GBK mapped to their ASCII forms, so that numbers
// typed with a Chinese input method read like their ASCII spelling.
//
//   map_fullwidth_char(0xA3, 0xB1) -> '1'    (full-width digit one)
//   map_fullwidth_char(0xA3, 0xA4) -> '$'    (the yen sign sits where '$' would)
//   map_fullwidth_char(0xA1, 0xA1) -> ' '    (ideographic space)
//   map_fullwidth_char(0xB0, 0xA1) -> none   (an ideograph stays as it is)
//   normalize_fullwidth_text("\xA3\xAD\xA3\xB8") -> "-8"
//   normalize_fullwidth_text("5\xA3")            -> "5"  (lone lead byte dropped)
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The ASCII byte for a two-byte GBK character, or nothing when it has none.
std::optional<char> map_fullwidth_char(unsigned char lead, unsigned char trail);

// A copy of a GBK text with every mappable two-byte character replaced by its
// ASCII byte; a lead byte with nothing after it is dropped. The text ends at
// its first NUL byte, as the window's texts do; the copy is never longer.
std::string normalize_fullwidth_text(std::string_view gbk_text);
