/*
 * Turns the description's text into a WindowTable in one pass, line by line. Each line is cut at
 * its tabs and its first field picks the kind: a window line opens a window, and component and
 * bind lines add to the window opened last, so the order of lines matters. The smaller parsers
 * return false or nullopt on bad input, and such a result rejects the whole text, so a caller
 * never sees a half-filled table. The split fields are views into the caller's text; what the
 * table keeps is copied into strings.
 */
#include "runtime/window_description.h"

#include <charconv>

namespace rt {
namespace {

// Empty fields are kept: "a||b" cut at '|' gives "a", "" and "b". An empty line gives one empty
// field, so the result always has a first element to read.
std::vector<std::string_view> split(std::string_view line, char separator)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = line.find(separator, start);
        if (end == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
}

// Takes the number only if it fills the whole text: "12" passes, while "12x", "+12" and a value
// too large for Int fail. After a failure value may already be changed, as by the 12 of "12x".
template <typename Int>
bool parse_int(std::string_view text, Int& value)
{
    if (text.empty())
        return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// Lets a field hold characters that would otherwise cut the line, so it must run after the split
// into fields. A lone backslash at the end, or an unknown letter after one, gives nullopt.
std::optional<std::string> unescape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size())
            return std::nullopt;
        switch (text[i]) {
        case 'r': out += '\r'; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case '\\': out += '\\'; break;
        default: return std::nullopt;
        }
    }
    return out;
}

std::optional<ComponentKind> kind_of(std::string_view name)
{
    if (name == "标签")
        return ComponentKind::label;
    if (name == "编辑框")
        return ComponentKind::edit_box;
    if (name == "选择框")
        return ComponentKind::check_box;
    if (name == "组合框")
        return ComponentKind::combo_box;
    if (name == "分组框")
        return ComponentKind::group_box;
    if (name == "按钮")
        return ComponentKind::button;
    return std::nullopt;
}

bool apply_setting(ComponentDescription& c, std::string_view setting)
{
    // Without '=' the find gives npos, so key takes the whole setting and value stays empty, as
    // for "checked".
    const std::size_t eq = setting.find('=');
    const std::string_view key = setting.substr(0, eq);
    const std::string_view value = eq == std::string_view::npos ? std::string_view{} : setting.substr(eq + 1);
    if (key == "readonly")
        c.input_mode = InputMode::read_only;
    else if (key == "decimal")
        c.input_mode = InputMode::decimal;
    else if (key == "integer")
        c.input_mode = InputMode::integer;
    else if (key == "multiline")
        c.multiline = true;
    else if (key == "thin_border")
        c.thin_border = true;
    else if (key == "checked")
        c.checked = true;
    else if (key == "spinner") {
        // "0:12" gives the range 0 to 12; both numbers are required.
        const std::size_t colon = value.find(':');
        if (colon == std::string_view::npos || !parse_int(value.substr(0, colon), c.spinner_min) ||
            !parse_int(value.substr(colon + 1), c.spinner_max))
            return false;
        c.has_spinner = true;
    } else if (key == "items") {
        // Cut before unescaping, and the settings were already cut at ',', so an item can hold
        // neither '|' nor ','. "items=" alone adds one empty item.
        for (std::string_view item : split(value, '|')) {
            auto text = unescape(item);
            if (!text)
                return false;
            c.items.push_back(*text);
        }
    } else if (key == "current") {
        if (!parse_int(value, c.current_item))
            return false;
    } else if (key == "list_height") {
        if (!parse_int(value, c.list_height))
            return false;
    } else {
        return false;
    }
    return true;
}

bool parse_component(const std::vector<std::string_view>& f, ComponentDescription& c)
{
    if (f.size() != 12)
        return false;
    auto kind = kind_of(f[2]);
    auto text = unescape(f[11]);
    if (!parse_int(f[1], c.id) || !kind || f[3].empty() || !parse_int(f[5], c.left) || !parse_int(f[6], c.top) ||
        !parse_int(f[7], c.width) || !parse_int(f[8], c.height) || (f[9] != "yes" && f[9] != "no") || !text)
        return false;
    c.kind = *kind;
    c.name = f[3];
    c.parent = f[4];
    c.tab_stop = f[9] == "yes";
    c.text = *text;
    // "-" stands for no settings. An empty field would be split into one empty setting, which
    // apply_setting rejects.
    if (f[10] != "-") {
        for (std::string_view setting : split(f[10], ','))
            if (!apply_setting(c, setting))
                return false;
    }
    return true;
}

}  // namespace

const ComponentDescription* WindowDescription::find_component(std::string_view component_name) const
{
    for (const auto& c : components)
        if (c.name == component_name)
            return &c;
    return nullptr;
}

const ComponentDescription* WindowDescription::find_component(std::int32_t component_id) const
{
    for (const auto& c : components)
        if (c.id == component_id)
            return &c;
    return nullptr;
}

std::optional<WindowTable> parse_window_description(std::string_view text)
{
    WindowTable table;
    // Points into the map, whose nodes stay put as further windows are added.
    WindowDescription* current = nullptr;
    for (std::string_view line : split(text, '\n')) {
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        const auto f = split(line, '\t');
        if (f[0] == "window") {
            WindowDescription w;
            if ((f.size() != 8 && f.size() != 9) || !parse_int(f[1], w.id) || !parse_int(f[4], w.left) ||
                !parse_int(f[5], w.top) || !parse_int(f[6], w.width) || !parse_int(f[7], w.height))
                return std::nullopt;
            auto name = unescape(f[2]);
            auto caption = unescape(f[3]);
            if (!name || !caption || table.contains(w.id))
                return std::nullopt;
            w.name = *name;
            w.caption = *caption;
            if (f.size() == 9)
                w.icon = f[8];
            current = &table.emplace(w.id, std::move(w)).first->second;
        } else if (f[0] == "component") {
            ComponentDescription c;
            if (!current || !parse_component(f, c) || current->find_component(c.name))
                return std::nullopt;
            current->components.push_back(std::move(c));
        } else if (f[0] == "bind") {
            EventBinding b;
            // The component must already be listed in the same window, so its line has to come
            // before the bind line.
            if (!current || f.size() != 4 || !parse_int(f[2], b.event_number) || f[3].empty() ||
                !current->find_component(f[1]))
                return std::nullopt;
            b.component = f[1];
            b.handler_name = f[3];
            current->bindings.push_back(std::move(b));
        } else {
            return std::nullopt;
        }
    }
    // A text of only blank lines and comments counts as malformed.
    if (table.empty())
        return std::nullopt;
    return table;
}

}  // namespace rt
