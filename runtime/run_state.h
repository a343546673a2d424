// The runtime's own state for the life of the process (inside runtime/, and
// for the runtime's tests).
#pragma once

#include <QPointer>

#include <map>
#include <thread>
#include <vector>

#include "runtime/form_runtime.h"
#include "runtime/window_description.h"

namespace rt {

class FormWindow;

// Each field starts as a fresh process has it.
struct RunState {
    // What load_start_window builds from and where a report finds names.
    WindowTable window_table;
    // The windows built so far; a QPointer reads as null once Qt deletes one.
    std::map<WindowId, QPointer<FormWindow>> built_windows;
    // Above 0 no event finds a handler: while a window is built, and for good
    // once a report or the clean-up begins.
    int suppression_count = 0;
    // The quit request waits for the loop, so a window gone at start-up ends nothing.
    bool loop_started = false;
    // Inside the loop the widgets are on the stack: the end may not delete them.
    bool loop_running = false;
    // Only the report's dismissal ends the process, and a second failure ends it at once.
    bool reporting = false;
    // Inside a handler the widgets are on the stack: the end may not delete them.
    int handler_depth = 0;
    // The loop's exit status, which run_process ends the process with.
    int quit_status = 0;
    // Run once by the clean-up, first registered first; dropped by a report.
    std::vector<void (*)()> exit_routines;
    // Where start-up, the loop, the handlers and the end all run.
    std::thread::id ui_thread;

    // Back to the start, as a test's fresh window needs it; the windows must
    // be destroyed first.
    void reset() { *this = RunState{}; }
};

RunState& run_state();

// Raises a count for as long as it lives.
class ScopedIncrement {
public:
    explicit ScopedIncrement(int& count) : count_(count) { ++count_; }
    ~ScopedIncrement() { --count_; }
    ScopedIncrement(const ScopedIncrement&) = delete;
    ScopedIncrement& operator=(const ScopedIncrement&) = delete;

private:
    int& count_;
};

// Called by a window as its destruction begins: from here on it is not on screen.
void window_destroyed(WindowId id);

// The runtime clean-up (exit routines run once, events suppressed for good),
// then the process ends with that status.
[[noreturn]] void end_program(int exit_status);

}  // namespace rt
