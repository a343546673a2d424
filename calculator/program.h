// The calculator's entry: start-up in its fixed order, then the event loop.
#pragma once

#include <span>

#include "calculator/window_access.h"
#include "runtime/form_runtime.h"

inline constexpr const char* window_description_resource = ":/calculator/window.desc";

// Handler names as the window description's bindings spell them.
std::span<const rt::HandlerEntry> handler_table();

// Nothing to set up: the calculator's state starts at zero.
void init_globals();
// The calculator's end routine; it has nothing to do.
void exit_routine();

// Runs until the window is closed; returns 0.
int program_entry();
