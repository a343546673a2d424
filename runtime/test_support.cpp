/*
 * Builds and tears down the runtime's windows for tests and reads back its state. rebuild_window
 * is the way in: it clears what the last test left, starts the runtime again and waits for the
 * window to become active. The lookups read run_state() afresh on each call, so a widget pointer
 * taken before a rebuild must be fetched again after it.
 */
#include "runtime/test_support.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <cstdio>

#include "runtime/form_window.h"
#include "runtime/run_state.h"
#include "runtime/text_heap.h"

namespace rt::test {
namespace {

// A report in a test process would wait for a click forever.
void watch_for_reports()
{
    // One timer serves the whole process: later calls find it set and return.
    static QTimer* timer = nullptr;
    if (timer)
        return;
    timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, qApp, [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (box && box->isVisible() && box->objectName() == QLatin1String("runtime_error_report")) {
                std::fprintf(stderr, "unexpected run-time error report:\n%s\n", box->text().toUtf8().constData());
                box->done(QMessageBox::Ok);
            }
        }
    });
    timer->start(50);
}

}  // namespace

void destroy_windows()
{
    auto& s = run_state();
    // Loops over a copy of the map, so a window's destructor may change built_windows without
    // upsetting the iteration.
    for (auto& [id, window] : std::map(s.built_windows))
        delete window.data();
    s.built_windows.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QWidget* rebuild_window(std::string_view description_resource, std::span<const HandlerEntry> handlers, WindowId window)
{
    watch_for_reports();
    destroy_windows();
    // Only after destroy_windows: the reset drops the pointers through which the windows are
    // deleted.
    run_state().reset();
    // The limit lives in the text heap, outside RunState, so the reset leaves it as it was.
    set_allocation_limit(-1);
    init_runtime(description_resource, handlers);
    load_start_window(window);
    QWidget* w = window_widget(window);
    if (w) {
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w))
            std::fprintf(stderr, "the rebuilt window did not become active\n");
    }
    return w;
}

QWidget* window_widget(WindowId window)
{
    auto& built = run_state().built_windows;
    auto it = built.find(window);
    return it == built.end() ? nullptr : it->second.data();
}

QWidget* component(WindowId window, std::string_view name)
{
    QWidget* w = window_widget(window);
    if (!w)
        return nullptr;
    return w->findChild<QWidget*>(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
}

void run_queued_events()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

int event_suppression_count() { return run_state().suppression_count; }

std::size_t exit_routine_count() { return run_state().exit_routines.size(); }

std::span<QWidget* const> tab_order(WindowId window)
{
    auto& built = run_state().built_windows;
    auto it = built.find(window);
    if (it == built.end() || !it->second)
        return {};
    return it->second->tab_order();
}

}  // namespace rt::test
