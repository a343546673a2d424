// Start-up, the loop, ending, the run-time error report, and the routing of
// property access and events to the built windows.
#include "runtime/form_runtime.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QMessageBox>

#include <fpu_control.h>
#include <xmmintrin.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "runtime/components.h"
#include "runtime/error_report.h"
#include "runtime/events.h"
#include "runtime/form_window.h"
#include "runtime/gbk.h"
#include "runtime/run_state.h"
#include "runtime/text_heap.h"

namespace rt {
namespace {

QApplication* own_application = nullptr;

bool is_on_screen(const QPointer<FormWindow>& w) { return w && w->isVisible(); }

bool any_window_on_screen()
{
    const auto& built = run_state().built_windows;
    return std::any_of(built.begin(), built.end(), [](const auto& entry) { return is_on_screen(entry.second); });
}

void handle_waiting_messages()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// The messages of the reports that a property access can end in. A name the
// window does not have is reported with component identifier -1, which no
// component carries, so the location part says that it was not found.
struct Access {
    const char* window_missing;
    const char* component_missing;
    const char* not_on_screen;
    const char* no_such_property;
};
constexpr Access reading{"未载入欲访问窗口组件所在的窗口", "读取组件属性时未找到指定的窗口组件",
                         "读取组件属性时发现指定窗口尚未载入", "读取组件属性时发现组件没有该属性"};
constexpr Access writing{"未载入欲访问窗口组件所在的窗口", "修改组件属性时未找到指定的窗口组件",
                         "修改组件属性时发现指定窗口尚未载入", "修改组件属性时发现组件没有该属性"};

const BuiltComponent& component_for(const Access& access, WindowId window, std::string_view name,
                                    ComponentKind expected_kind)
{
    auto& s = run_state();
    auto table_entry = s.window_table.find(window);
    if (table_entry == s.window_table.end())
        report_runtime_error(gbk_of(access.window_missing), 0, window, -1);
    const ComponentDescription* description = table_entry->second.find_component(name);
    if (!description)
        report_runtime_error(gbk_of(access.component_missing), 0, window, -1);
    auto built = s.built_windows.find(window);
    const BuiltComponent* component =
        built == s.built_windows.end() || !built->second ? nullptr : built->second->find(name);
    if (!component)
        report_runtime_error(gbk_of(access.not_on_screen), 0, window, description->id);
    if (description->kind != expected_kind)
        report_runtime_error(gbk_of(access.no_such_property), 0, window, description->id);
    return *component;
}

// A binding that names a handler the program lacks is a fault of the
// description: reported at start-up, not left to do nothing.
Handler handler_named(std::span<const HandlerEntry> handlers, const EventBinding& binding,
                      const WindowDescription& window)
{
    for (const HandlerEntry& entry : handlers)
        if (entry.name == binding.handler_name && entry.handler)
            return entry.handler;
    const ComponentDescription* component = window.find_component(binding.component);
    report_runtime_error(gbk_of("事件绑定的处理程序不存在：" + binding.handler_name), 0, window.id,
                         component ? component->id : -1);
}

ComponentKind kind_of(Property property)
{
    switch (property) {
    case Property::content: return ComponentKind::edit_box;
    case Property::current_item_text: return ComponentKind::combo_box;
    case Property::checked: return ComponentKind::check_box;
    }
    return ComponentKind::edit_box;
}

}  // namespace

RunState& run_state()
{
    static RunState state;
    return state;
}

// --- Process -------------------------------------------------------------------

void run_process(int argc, char** argv, int (*program_entry)())
{
    static int application_argc = argc;
    own_application = new QApplication(application_argc, argv);
    // The runtime itself decides when the loop ends: once no window is left.
    QApplication::setQuitOnLastWindowClosed(false);
    program_entry();
    end_program(run_state().quit_status);
}

// --- Start-up, loop and ending ---------------------------------------------------

void init_runtime(std::string_view description_resource, std::span<const HandlerEntry> handlers)
{
    auto& s = run_state();
    init_text_heap();
    s.ui_thread = std::this_thread::get_id();
    QFile file(QString::fromUtf8(description_resource.data(), static_cast<qsizetype>(description_resource.size())));
    std::optional<WindowTable> table;
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        table = parse_window_description(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }
    if (!table)
        report_runtime_error(gbk_of("载入窗口模板数据段出错!"), 0, 0, 0);
    // In the table before the bindings are tied, so that a report names the
    // window and component of a binding that finds no handler.
    s.window_table = std::move(*table);
    for (auto& [id, window] : s.window_table)
        for (EventBinding& binding : window.bindings)
            binding.handler = handler_named(handlers, binding, window);
    if (QCoreApplication::instance())
        QDir::setCurrent(QCoreApplication::applicationDirPath());
}

void set_floating_point_mode()
{
    // x87: 64-bit significand, round to nearest, all six exceptions masked.
    fpu_control_t x87 = _FPU_EXTENDED | _FPU_RC_NEAREST | _FPU_MASK_IM | _FPU_MASK_DM | _FPU_MASK_ZM | _FPU_MASK_OM |
                        _FPU_MASK_UM | _FPU_MASK_PM;
    _FPU_SETCW(x87);
    // SSE likewise: round to nearest, all masked, no flush of denormals.
    _mm_setcsr(_MM_MASK_MASK | _MM_ROUND_NEAREST);
}

void register_exit_routine(void (*routine)())
{
    auto& routines = run_state().exit_routines;
    if (std::find(routines.begin(), routines.end(), routine) == routines.end())
        routines.push_back(routine);
}

void load_start_window(WindowId window)
{
    auto& s = run_state();
    auto entry = s.window_table.find(window);
    const auto built = s.built_windows.find(window);
    if (entry == s.window_table.end() || (built != s.built_windows.end() && built->second))
        report_runtime_error(gbk_of("载入启动窗口失败"), 0, window, 0);
    handle_waiting_messages();
    {
        // What building raises or queues runs no handler.
        const ScopedIncrement building(s.suppression_count);
        auto* form = new FormWindow(entry->second);
        s.built_windows[window] = form;
        if (!form->build_components(entry->second))
            report_runtime_error(gbk_of("载入启动窗口失败"), 0, window, 0);
        install_window_keys();
        form->show();
        form->activateWindow();
        handle_waiting_messages();
    }
}

void run_message_loop()
{
    auto& s = run_state();
    s.loop_started = true;
    if (!any_window_on_screen())
        return;
    s.loop_running = true;
    s.quit_status = QApplication::exec();
    s.loop_running = false;
}

void window_destroyed(WindowId id)
{
    auto& s = run_state();
    s.built_windows.erase(id);
    // While a report is shown, only its dismissal ends the process.
    if (s.loop_started && !s.reporting && !any_window_on_screen())
        QCoreApplication::exit(0);
}

void end_program(int exit_status)
{
    auto& s = run_state();
    ++s.suppression_count;
    const auto routines = std::move(s.exit_routines);
    s.exit_routines.clear();
    for (auto routine : routines)
        routine();
    std::fflush(nullptr);
    // Inside the loop or a handler the widgets are still in use on the stack:
    // the process ends without tearing them down.
    if (s.loop_running || s.handler_depth > 0 || s.reporting)
        std::_Exit(exit_status);
    for (auto& [id, window] : std::map(s.built_windows))
        delete window.data();
    delete own_application;
    own_application = nullptr;
    std::exit(exit_status);
}

// --- Failures ---------------------------------------------------------------------

void report_runtime_error(std::string_view gbk_message, std::int32_t code, WindowId window, std::int32_t component)
{
    auto& s = run_state();
    if (s.reporting)  // a failure while the report itself is composed or shown
        std::_Exit(-1);
    s.reporting = true;
    ++s.suppression_count;
    const std::string text = compose_error_report(s.window_table, gbk_message, code, window, component);
    if (QCoreApplication::instance()) {
        // Owned by no window and modal to none: the window behind still takes
        // typing, though no handler can run any more.
        QMessageBox box(QMessageBox::Critical, QString::fromUtf8("错误"), gbk_to_qstring(text), QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        box.setObjectName(QStringLiteral("runtime_error_report"));
        box.setWindowModality(Qt::NonModal);
        QEventLoop until_dismissed;
        QObject::connect(&box, &QMessageBox::finished, &until_dismissed, &QEventLoop::quit);
        box.show();
        box.activateWindow();
        until_dismissed.exec();
    } else {
        std::fwrite(text.data(), 1, text.size(), stderr);
    }
    s.exit_routines.clear();
    end_program(-1);
}

// --- Properties and events ------------------------------------------------------------

Text read_property(WindowId window, std::string_view component, Property property)
{
    if (property == Property::checked)
        return read_checked(window, component) ? Text::copy_of("1") : Text();
    const BuiltComponent& c = component_for(reading, window, component, kind_of(property));
    QString value;
    if (property == Property::content)
        value = c.content_box->content();
    else
        value = static_cast<ComboBox*>(c.widget)->currentText();
    return Text::copy_of(qstring_to_gbk(value));
}

bool read_checked(WindowId window, std::string_view component)
{
    const BuiltComponent& c = component_for(reading, window, component, ComponentKind::check_box);
    return static_cast<CheckBox*>(c.widget)->isChecked();
}

void write_property(WindowId window, std::string_view component, Property property, std::string_view gbk_text)
{
    if (property != Property::content) {
        // Only an edit box's content is written from code.
        const BuiltComponent& c = component_for(writing, window, component, kind_of(property));
        report_runtime_error(gbk_of(writing.no_such_property), 0, window, c.description->id);
    }
    const BuiltComponent& c = component_for(writing, window, component, ComponentKind::edit_box);
    // The text ends at its first NUL, as every text of the window does.
    const std::string_view bytes = gbk_text.substr(0, gbk_text.find('\0'));
    c.content_box->write_content(gbk_to_qstring(bytes));
}

Handler find_event_handler(WindowId window, std::string_view component, int event_number)
{
    auto& s = run_state();
    if (s.suppression_count > 0)
        return nullptr;
    auto it = s.window_table.find(window);
    if (it == s.window_table.end())
        return nullptr;
    for (const EventBinding& b : it->second.bindings)
        if (b.component == component && b.event_number == event_number)
            return b.handler;
    return nullptr;
}

void raise_event(WindowId window, std::string_view component, int event_number)
{
    auto& s = run_state();
    if (s.suppression_count > 0)
        return;
    auto it = s.window_table.find(window);
    if (it == s.window_table.end())
        report_runtime_error(gbk_of("未找到引发事件的窗口"), 0, window, 0);
    const ComponentDescription* c = it->second.find_component(component);
    if (!c)
        report_runtime_error(gbk_of("未找到引发事件的窗口组件"), 0, window, -1);
    if (c->kind == ComponentKind::label || c->kind == ComponentKind::group_box)
        report_runtime_error(gbk_of("引发事件的窗口组件无效"), 0, window, c->id);
    Handler handler = find_event_handler(window, component, event_number);
    if (!handler)
        return;
    const ScopedIncrement in_handler(s.handler_depth);
    handler();
}

void raise_component_event(WindowId window, const std::string& component, int event_number)
{
    auto& s = run_state();
    auto built = s.built_windows.find(window);
    if (built == s.built_windows.end() || !built->second)
        return;
    raise_event(window, component, event_number);
}

}  // namespace rt
