// The runtime's own state for the life of the process (inside runtime/ only).
#pragma once

#include <QPointer>

#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "runtime/form_runtime.h"
#include "runtime/window_description.h"

namespace rt {

class FormWindow;

struct RunState {
    WindowTable window_table;
    std::map<WindowId, QPointer<FormWindow>> built_windows;
    int suppression_count = 0;
    bool loop_started = false;
    bool loop_running = false;
    bool reporting = false;
    int handler_depth = 0;
    int quit_status = 0;
    std::vector<void (*)()> exit_routines;
    std::thread::id ui_thread;
};

RunState& run_state();

// Text heap set-up: records the program's constant texts.
void init_text_heap();
// Bytes now taken from the text heap.
std::int64_t text_heap_in_use();

// Called by a window as its destruction begins: from here on it is not on screen.
void window_destroyed(WindowId id);

// How a component raises one of its events: nothing once its window is
// going away, else raise_event.
void raise_component_event(WindowId window, const std::string& component, int event_number);

// GBK text of a UTF-8 literal, for the runtime's own messages.
std::string gbk_of(std::string_view utf8);

}  // namespace rt
