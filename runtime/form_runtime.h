// The form runtime: windows built from a stored description, components
// addressed by window and name, events routed to the program's handlers.
//
// Layering: the calculator (calculator/) talks only to this header, which
// holds just what it calls; this layer (runtime/) is the only code that knows
// Qt, and it knows nothing of tax. The runtime's own parts and the seams of
// its tests have headers of their own (run_state.h, events.h, text_heap.h).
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

// A text owned by its holder, taken from the text heap and given back to it
// when it goes. An empty text is "no text".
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

// --- Process -----------------------------------------------------------------
// Does the runtime's own process set-up, calls program_entry once, then ends
// the process with the loop's exit status.
[[noreturn]] void run_process(int argc, char** argv, int (*program_entry)());

// --- Start-up and loop --------------------------------------------------------
// Reads the window description (a Qt resource path such as ":/x/window.desc")
// into the window table and ties each binding to the handler of that name; a
// binding whose handler the program lacks is reported.
void init_runtime(std::string_view description_resource, std::span<const HandlerEntry> handlers);
// Extended precision, round to nearest, every exception masked (x87 and SSE).
void set_floating_point_mode();
void register_exit_routine(void (*routine)());
void load_start_window(WindowId window);
void run_message_loop();

// --- Properties ----------------------------------------------------------------
Text read_property(WindowId window, std::string_view component, Property property);
bool read_checked(WindowId window, std::string_view component);
// Returns once the component's content-changed handler, if any, has run.
void write_property(WindowId window, std::string_view component, Property property, std::string_view gbk_text);

}  // namespace rt
