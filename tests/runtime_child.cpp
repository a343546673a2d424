// A program on the form runtime, run as a child process by runtime_process_test:
// start-up, closing and each reachable run-time error report. The scenario is
// its first argument. A report's message box is read and dismissed by a
// click on its OK button; what it showed goes to stdout.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <string>

#include "runtime/form_runtime.h"
#include "runtime/gbk.h"
#include "runtime/test_support.h"
#include "runtime/text_heap.h"

namespace {

// Most scenarios load this window. "missing-window" asks for it from runtime_test.desc, while
// "unknown-component" opens the same description with the id 1375731714, so only the id sets those
// two apart.
constexpr rt::WindowId calculator_window = 1375797249;
// main fills this in before run_process. Without an argument it stays empty, matches no scenario
// and gives a plain start-up.
std::string scenario;

void end_routine()
{
    std::printf("end routine ran\n");
    // Stdout into a pipe is block-buffered, so without the flush this line would be lost if the
    // process ended without stdio's own clean-up.
    std::fflush(stdout);
}

void on_salary_changed()
{
    std::printf("on_salary_changed ran\n");
    std::fflush(stdout);
    if (scenario == "alloc-in-handler" || scenario == "close-behind-report") {
        // The limit drops to 0 only here, so start-up and the typed "5" are already past and the
        // read below is the first runtime call under it.
        rt::set_allocation_limit(0);
        rt::Text t = rt::read_property(calculator_window, "编辑框_月薪", rt::Property::content);
        // Printed only if read_property returns, which tells the parent whether the handler
        // carried on after the report.
        std::printf("the handler went on\n");
    }
}

// Every other handler that the descriptions bind does nothing here.
void does_nothing() {}

constexpr rt::HandlerEntry handlers[] = {
    {"on_salary_changed", &on_salary_changed},      {"on_insurance_percent_changed", &does_nothing},
    {"on_cumulative_check_clicked", &does_nothing}, {"on_deduction_changed", &does_nothing},
    {"on_insurance_changed", &does_nothing},        {"on_period_count_selected", &does_nothing},
    {"on_calculate_clicked", &does_nothing},        {"on_box_changed", &does_nothing},
};

// Hex keeps each value on one line of the key=value output whatever bytes it holds: a line break
// becomes 0a, and the bytes D4 C2 become d4c2.
QString hex(const std::string& bytes)
{
    return QString::fromLatin1(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())).toHex());
}

// Polls for a visible message box. A modal box runs an event loop of its own, so the timer still
// fires while the code that raised the report waits inside it.
void dismiss_reports()
{
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, qApp, [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible())
                continue;
            if (scenario == "close-behind-report") {
                // The window behind goes; the report stays until dismissed,
                // on a later tick.
                if (QWidget* window = rt::test::window_widget(calculator_window)) {
                    // The next tick gets past this branch only when window_widget gives null.
                    // While it still returned a widget, every tick would stop here and the report
                    // would stay open.
                    window->close();
                    std::printf("window closed\n");
                    std::fflush(stdout);
                    return;
                }
            }
            const auto buttons = box->buttons();
            std::printf("title=%s\nicon=%d\nbuttons=%d\ntext=%s\n",
                        hex(rt::qstring_to_gbk(box->windowTitle())).toLatin1().constData(),
                        static_cast<int>(box->icon()), static_cast<int>(buttons.size()),
                        hex(rt::qstring_to_gbk(box->text())).toLatin1().constData());
            std::fflush(stdout);
            std::printf("modal=%d\n", box->isModal() ? 1 : 0);
            // Typing into the window behind the report changes the box but
            // runs no handler.
            if (auto* salary = qobject_cast<QLineEdit*>(rt::test::component(calculator_window, "编辑框_月薪"))) {
                QTest::keyClicks(salary, "1");
                std::printf("typed behind=%s\n", salary->text().toLatin1().constData());
            }
            std::fflush(stdout);
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            return;  // the list may name a window that has gone meanwhile
        }
    });
    timer->start(20);
}

// A zero timeout fires only once an event loop runs, so actions queued before run_message_loop
// wait until the window is loaded.
void later(void (*action)()) { QTimer::singleShot(0, qApp, action); }

int program_entry()
{
    // Must come before init_runtime: a report raised while the description or the window loads
    // appears before the message loop starts, and nothing else would dismiss it.
    dismiss_reports();
    const char* description = ":/calculator/window.desc";
    rt::WindowId window = calculator_window;
    if (scenario == "bad-description")
        description = ":/runtime_test/no-such.desc";
    else if (scenario == "malformed-description")
        description = ":/runtime_test/runtime_malformed.desc";
    else if (scenario == "missing-window")
        description = ":/runtime_test/runtime_test.desc";
    else if (scenario == "unbuildable-window")
        description = ":/runtime_test/runtime_unbuildable.desc";
    else if (scenario == "missing-handler")
        description = ":/runtime_test/runtime_missing_handler.desc";
    else if (scenario == "unknown-component") {
        description = ":/runtime_test/runtime_test.desc";
        window = 1375731714;
    }
    rt::init_runtime(description, handlers);
    rt::set_floating_point_mode();
    // The same routine is registered twice, so the number of "end routine ran" lines shows what
    // the runtime does with a repeat.
    rt::register_exit_routine(&end_routine);
    rt::register_exit_routine(&end_routine);
    if (scenario == "alloc-at-start-up")
        rt::set_allocation_limit(0);
    rt::load_start_window(window);
    if (scenario == "alloc-at-start-up")
        rt::Text t = rt::read_property(window, "编辑框_月薪", rt::Property::content);
    if (scenario == "esc")
        later([] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); });
    else if (scenario == "close")
        later([] { rt::test::window_widget(calculator_window)->close(); });
    else if (scenario == "alloc-in-handler" || scenario == "close-behind-report")
        later([] { QTest::keyClicks(rt::test::component(calculator_window, "编辑框_月薪"), "5"); });
    else if (scenario == "unknown-component")
        later([] { rt::Text t = rt::read_property(1375731714, "不存在的组件", rt::Property::content); });
    rt::run_message_loop();
    std::printf("loop ended\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    scenario = argc > 1 ? argv[1] : "";
    rt::run_process(argc, argv, &program_entry);
}
