// Test support for widget tests and benchmarks (never linked into the program).
//
// Each test function starts from a newly built window:
//
//     void init() {
//         window = rt::test::rebuild_window(":/calculator/window.desc", handler_table(), 1375797249);
//     }
//     QWidget* box = rt::test::component(1375797249, "编辑框_月薪");   // objectName == component name
//     QTest::keyClicks(box, "12");
//     ...choose an item in 组合框_纳税期数...
//     rt::test::run_queued_events();   // the queued item-selected event runs here
//
// rebuild_window destroys any window built before, puts the run state back to
// its start and lifts the allocation limit, then runs init_runtime and
// load_start_window as start-up does, shows the window and waits until it is
// active (focus in 编辑框7).
// The spinner's arrows are "<box name>_up" and "<box name>_down".
// A run-time error report in a test process is printed to stderr and
// dismissed at once, so the test ends with exit status 255 instead of hanging.
// Link the target quorvel_runtime_test_support; add the description to the
// test as a Qt resource (qt_add_resources(... PREFIX /calculator FILES ...)).
#pragma once

#include <QWidget>

#include <cstddef>
#include <span>
#include <string_view>

#include "runtime/form_runtime.h"

namespace rt::test {

QWidget* rebuild_window(std::string_view description_resource, std::span<const HandlerEntry> handlers, WindowId window);
// Destroys every built window (the quit request is never issued in tests).
void destroy_windows();

QWidget* window_widget(WindowId window);
// The QWidget of a component (or of a spinner arrow) by its name; nullptr if none.
QWidget* component(WindowId window, std::string_view name);
template <typename T>
T* component_as(WindowId window, std::string_view name)
{
    return qobject_cast<T*>(component(window, name));
}

// Lets queued work run: the combo box's item-selected event, deferred deletes.
void run_queued_events();

int event_suppression_count();
std::size_t exit_routine_count();
// The tab stops in their order, as the window cycles through them.
std::span<QWidget* const> tab_order(WindowId window);

}  // namespace rt::test
