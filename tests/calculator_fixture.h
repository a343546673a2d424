// The calculator window for widget tests and benchmarks, driven the way a
// user drives it: real mouse clicks, key presses and focus changes.
//
//   void init() { calc_window::rebuild(); }   // fresh window, state at zero
//   calc_window::type_into("编辑框_月薪", "8000");
//   calc_window::choose_period(12);
//   calc_window::click("按钮2");
//   QCOMPARE(calc_window::text("编辑框7"), QString("36000"));
//
// Needs a QApplication (QTEST_MAIN) on the offscreen platform. A run-time
// error report is dismissed at once by the runtime's test support, so the
// test ends with exit status 255 instead of hanging.
#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "calculator/program.h"
#include "calculator/withholding.h"
#include "runtime/test_support.h"

namespace calc_window {

inline QWidget* widget(const char* name)
{
    QWidget* w = rt::test::component(calculator_window, name);
    if (!w)
        qFatal("no component named %s", name);
    return w;
}

// A newly built window, as start-up builds it, and the Calculation state at
// zero, as it is before the window opens.
inline void rebuild()
{
    rt::set_floating_point_mode();
    calculation_state() = Calculation{};
    rt::test::rebuild_window(window_description_resource, handler_table(), calculator_window);
}

// What the box shows.
inline QString text(const char* box) { return qobject_cast<QLineEdit*>(widget(box))->text(); }

inline void click(const char* name)
{
    QWidget* w = widget(name);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Ctrl with a letter as a real keyboard delivers it: its text is the control
// character (Ctrl+A is 0x01), not the letter that QTest would put there.
inline void press_ctrl(QWidget* w, Qt::Key letter)
{
    const QChar control(static_cast<char16_t>(letter - Qt::Key_A + 1));
    QTest::sendKeyEvent(QTest::Click, w, letter, QString(control), Qt::ControlModifier);
}

// Click into the box, select all with Ctrl+A and type the text over it, one
// key per character (Delete for an empty text). Only Latin-1 can be typed.
inline void type_into(const char* box, const QString& typed)
{
    click(box);
    QWidget* w = widget(box);
    press_ctrl(w, Qt::Key_A);
    if (typed.isEmpty())
        QTest::keyClick(w, Qt::Key_Delete);
    else
        QTest::keyClicks(w, typed);
}

// Click into the box, select all and paste the text with Ctrl+V: pasting is
// not filtered, so any text arrives.
inline void paste_into(const char* box, const QString& pasted)
{
    QApplication::clipboard()->setText(pasted);
    click(box);
    QWidget* w = widget(box);
    press_ctrl(w, Qt::Key_A);
    press_ctrl(w, Qt::Key_V);
}

// Tab from the focused component until the named one has the focus.
inline void focus_by_tab(const char* name)
{
    QWidget* target = widget(name);
    for (int step = 0; step < 20 && !target->hasFocus(); ++step)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    if (!target->hasFocus())
        qFatal("Tab never reached %s", name);
}

inline QComboBox* period_list() { return qobject_cast<QComboBox*>(widget("组合框_纳税期数")); }

inline QAbstractItemView* open_period_list()
{
    QComboBox* combo = period_list();
    QTest::keyClick(combo, Qt::Key_F4);
    QAbstractItemView* view = combo->view();
    if (!QTest::qWaitForWindowExposed(view->window()))
        qFatal("the period list did not open");
    return view;
}

// Lets the queued item-selected event run, as the event loop would.
inline void finish_choice() { rt::test::run_queued_events(); }

// Opens the list with F4, walks to the item with the arrow keys and confirms
// it with Enter.
inline void choose_period(int period)
{
    QAbstractItemView* view = open_period_list();
    QTest::keyClick(view, Qt::Key_Home);
    for (int row = 1; row < period; ++row)
        QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
    finish_choice();
    if (period_list()->currentText() != QString::number(period))
        qFatal("period %d was not chosen", period);
}

// Opens the list with a click on the box and clicks the item.
inline void choose_period_by_mouse(int period)
{
    QComboBox* combo = period_list();
    QTest::mouseClick(combo, Qt::LeftButton, {}, combo->rect().center());
    QAbstractItemView* view = combo->view();
    if (!QTest::qWaitForWindowExposed(view->window()))
        qFatal("the period list did not open");
    const QModelIndex item = view->model()->index(period - 1, 0);
    view->scrollTo(item);
    const QPoint at = view->visualRect(item).center();
    // A release within a double-click interval of the opening is taken for
    // the end of the opening click, not for a choice.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseMove(view->viewport(), at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    finish_choice();
    if (combo->currentText() != QString::number(period))
        qFatal("period %d was not chosen", period);
}

// One click on the up or down arrow of the percentage box's spinner.
inline void step_spinner(bool up)
{
    QWidget* arrow = widget(up ? "编辑框_社保比例_up" : "编辑框_社保比例_down");
    QTest::mouseClick(arrow, Qt::LeftButton, {}, arrow->rect().center());
}

}  // namespace calc_window
