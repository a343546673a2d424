// How a component's event finds its handler and runs it (inside runtime/,
// and for the runtime's tests).
#pragma once

#include <string>
#include <string_view>

#include "runtime/form_runtime.h"

namespace rt {

// Event numbers of the component kinds, as the description's bindings use them.
inline constexpr int event_changed_or_clicked = 0;  // content changed, clicked, item selected
inline constexpr int event_got_focus = -7;
inline constexpr int event_lost_focus = -8;

// The bound handler, or none (also while events are suppressed).
Handler find_event_handler(WindowId window, std::string_view component, int event_number);
// Runs the bound handler at once; an unknown window or component is reported.
void raise_event(WindowId window, std::string_view component, int event_number);

// How a component raises one of its events: nothing once its window is
// going away, else raise_event.
void raise_component_event(WindowId window, const std::string& component, int event_number);

}  // namespace rt
