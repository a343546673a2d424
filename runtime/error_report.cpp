/*
 * Builds the report as one GBK byte string: a title, optional code and message blocks, then a
 * location block that looks the two identifiers up in the window table.
 */
#include "runtime/error_report.h"

#include "runtime/gbk.h"
#include "runtime/integer_text.h"

namespace rt {
namespace {

constexpr std::string_view line_break = "\r\n";

// Only bits 24 to 27 decide: 1375797249 is 0x52010001, and the low half of 0x52 is 2, so it
// passes. An identifier of 0 fails, and its report ends after the identifiers.
bool names_a_window(WindowId id) { return ((static_cast<std::uint32_t>(id) >> 24) & 0xF) == 2; }

std::string quoted(const std::string& utf8_name) { return '"' + gbk_of(utf8_name) + '"'; }

}  // namespace

std::string compose_error_report(const WindowTable& table, std::string_view gbk_message, std::int32_t code,
                                 WindowId window, std::int32_t component)
{
    std::string location;
    // The text before the location already ends its line, so this leading break makes the empty
    // line between them.
    location += line_break;
    location += format_int(window) + ", " + format_int(component);
    if (names_a_window(window)) {
        auto it = table.find(window);
        location += line_break;
        if (it == table.end()) {
            location += gbk_of("未找到所指定的窗口");
        } else {
            location += quoted(it->second.name);
            location += line_break;
            if (component == 0) {
                location += quoted(it->second.name);
            } else if (const ComponentDescription* c = it->second.find_component(component)) {
                location += quoted(c->name);
            } else {
                location += gbk_of("未找到所指定的窗口组件");
            }
        }
    }
    location += line_break;

    std::string text = gbk_of("运行时出错!");
    text += line_break;
    if (code != 0) {
        text += line_break;
        text += gbk_of("错误代码：") + format_int(code);
        text += line_break;
    }
    if (!gbk_message.empty()) {
        text += line_break;
        text += gbk_of("错误信息：");
        // Appended unconverted, since the caller passes GBK while the literals here go through
        // gbk_of.
        text += gbk_message;
        text += line_break;
    }
    return text + location;
}

}  // namespace rt
