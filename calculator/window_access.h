// How the calculator's handlers reach the boxes of its one window: by name,
// through the form runtime, which raises the events of every write.
#pragma once

#include <string_view>

#include "runtime/form_runtime.h"

inline constexpr rt::WindowId calculator_window = 1375797249;

inline rt::Text read_content(std::string_view box)
{
    return rt::read_property(calculator_window, box, rt::Property::content);
}

inline rt::Text read_current_item(std::string_view combo)
{
    return rt::read_property(calculator_window, combo, rt::Property::current_item_text);
}

inline bool read_checked(std::string_view check_box)
{
    return rt::read_checked(calculator_window, check_box);
}

// Returns once the box's content-changed handler, if any, has run.
inline void write_content(std::string_view box, std::string_view gbk_text)
{
    rt::write_property(calculator_window, box, rt::Property::content, gbk_text);
}
