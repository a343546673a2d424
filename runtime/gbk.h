// The GBK boundary between the runtime's byte strings and Qt's QString.
// A character that GBK lacks keeps its GB18030 four-byte form, so that no
// pasted character is lost on its way through the program.
//
//   qstring_to_gbk(u"月薪")      -> "\xD4\xC2\xD0\xBD"
//   qstring_to_gbk(u"\U0001F600") -> "\x94\x39\xFC\x36"  (GB18030 four-byte form)
//   gbk_to_qstring("\x94\x39\xFC\x36") -> u"\U0001F600"
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace rt {

std::string qstring_to_gbk(const QString& text);
// A byte that starts no character becomes U+FFFD.
QString gbk_to_qstring(std::string_view gbk);
// GBK text of a UTF-8 literal, for the runtime's own messages.
std::string gbk_of(std::string_view utf8);

}  // namespace rt
