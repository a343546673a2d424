// The form runtime: windows built from a stored description, components
// addressed by window and name, events routed to the program's handlers.
//
// Layering: the calculator (calculator/) talks only to this header; this
// layer (runtime/) is the only code that knows Qt; it knows nothing of tax.
//
// Texts crossing this interface are GBK byte strings. Component and handler
// names are UTF-8, as they stand in the program's source and description.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace rt {

using WindowId = std::int32_t;
using Handler = void (*)();

// A text owned by its holder, taken from the text heap (allocate_memory) and
// given back by free_text when it goes. An empty text is "no text".
class Text {
public:
    Text() = default;
    static Text copy_of(std::string_view bytes);
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;
    Text(Text&& other) noexcept;
    Text& operator=(Text&& other) noexcept;
    ~Text();

    std::string_view view() const { return {data_ ? data_ : "", size_}; }
    bool empty() const { return size_ == 0; }

private:
    char* data_ = nullptr;  // NUL-terminated block from allocate_memory
    std::size_t size_ = 0;
};

struct HandlerEntry {
    std::string_view name;  // as the description's event bindings name it
    Handler handler;
};

enum class Property { content, current_item_text, checked };

// Event numbers of the component kinds.
inline constexpr int event_changed_or_clicked = 0;  // content changed, clicked, item selected
inline constexpr int event_got_focus = -7;
inline constexpr int event_lost_focus = -8;

// --- Process -----------------------------------------------------------------
// Does the runtime's own process set-up, calls program_entry once, then ends
// the process through end_program with the loop's exit status.
[[noreturn]] void run_process(int argc, char** argv, int (*program_entry)());

// --- Start-up, loop and ending ----------------------------------------------
// Reads the window description (a Qt resource path such as ":/x/window.desc")
// into the window table and ties each binding to the handler of that name.
void init_runtime(std::string_view description_resource,
                  std::span<const HandlerEntry> handlers);
// Extended precision, round to nearest, every exception masked (x87 and SSE).
void set_floating_point_mode();
void register_exit_routine(void (*routine)());
void load_start_window(WindowId window);
void run_message_loop();
[[noreturn]] void end_program(int exit_status);

// --- Text heap ---------------------------------------------------------------
void* allocate_memory(std::int32_t bytes);
void free_text(char* text);
// Test seam: further allocations fail once this many bytes are in use
// (negative: no limit).
void set_allocation_limit(std::int64_t bytes);

// --- Failures ----------------------------------------------------------------
[[noreturn]] void report_runtime_error(std::string_view gbk_message, std::int32_t code,
                                       WindowId window, std::int32_t component);

// --- Properties and events ---------------------------------------------------
Text read_property(WindowId window, std::string_view component, Property property);
bool read_checked(WindowId window, std::string_view component);
void write_property(WindowId window, std::string_view component, Property property,
                    std::string_view gbk_text);
Handler find_event_handler(WindowId window, std::string_view component, int event_number);
void raise_event(WindowId window, std::string_view component, int event_number);

}  // namespace rt
