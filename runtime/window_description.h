// The stored window description: windows, their components in description
// order, and the event bindings. The format is documented at the top of the
// description file itself (calculator/window.desc).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/form_runtime.h"

namespace rt {

enum class ComponentKind { label, edit_box, check_box, combo_box, group_box, button };
enum class InputMode { normal, read_only, decimal, integer };

struct ComponentDescription {
    std::int32_t id = 0;
    ComponentKind kind = ComponentKind::label;
    std::string name;    // UTF-8
    std::string parent;  // "窗口" for the window itself
    int left = 0, top = 0, width = 0, height = 0;
    bool tab_stop = false;
    std::string text;  // caption or initial text, UTF-8
    // Settings; each applies to the kinds that have it.
    InputMode input_mode = InputMode::normal;
    bool multiline = false;
    bool thin_border = false;
    bool has_spinner = false;
    int spinner_min = 0, spinner_max = 0;
    bool checked = false;
    std::vector<std::string> items;
    int current_item = -1;
    int list_height = 0;
};

struct EventBinding {
    std::string component;
    int event_number = 0;
    std::string handler_name;
    Handler handler = nullptr;  // tied by init_runtime, which reports a name the program lacks
};

struct WindowDescription {
    WindowId id = 0;
    std::string name;
    std::string caption;
    int left = 0, top = 0, width = 0, height = 0;
    std::string icon;                              // a Qt resource path, or empty
    std::vector<ComponentDescription> components;  // description order
    std::vector<EventBinding> bindings;

    const ComponentDescription* find_component(std::string_view component_name) const;
    const ComponentDescription* find_component(std::int32_t component_id) const;
};

using WindowTable = std::map<WindowId, WindowDescription>;

// Parses a description (UTF-8 text). Nothing when the text is malformed.
std::optional<WindowTable> parse_window_description(std::string_view text);

inline constexpr std::string_view window_parent_name = "窗口";

}  // namespace rt
