// In-process cost of the two busiest paths of the calculator window, on the
// offscreen platform: one click of 按钮2, from the release of the mouse
// button to the last result box written, and one keystroke in the wage box,
// from the key press to its cumulative field rewritten.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

#include <benchmark/benchmark.h>

#include "tests/calculator_fixture.h"

namespace {

// Runs one event delivery and gives the time from just before it to the
// moment the watched box's text changed.
template <typename Deliver>
double seconds_until_changed(QLineEdit* watched, Deliver deliver)
{
    QElapsedTimer timer;
    qint64 changed_at = -1;
    QObject context;
    QObject::connect(watched, &QLineEdit::textChanged, &context, [&] { changed_at = timer.nsecsElapsed(); });
    timer.start();
    deliver();
    return changed_at < 0 ? 0.0 : static_cast<double>(changed_at) * 1e-9;
}

void calculate_click(benchmark::State& state)
{
    calc_window::rebuild();
    calc_window::choose_period(12);
    calc_window::click("编辑框_月薪");
    QWidget* wage = calc_window::widget("编辑框_月薪");
    QTest::keyClick(wage, Qt::Key_End);
    QWidget* button = calc_window::widget("按钮2");
    auto* last_result = qobject_cast<QLineEdit*>(calc_window::widget("编辑框13"));
    const QPoint centre = button->rect().center();

    bool append = true;
    for (auto _ : state) {
        // Untimed: a new wage, so that the net pay's text changes and its
        // change marks the last result written.
        state.PauseTiming();
        QTest::keyClick(wage, append ? Qt::Key_5 : Qt::Key_Backspace);
        append = !append;
        QTest::mousePress(button, Qt::LeftButton, {}, centre);
        state.ResumeTiming();
        state.SetIterationTime(
            seconds_until_changed(last_result, [&] { QTest::mouseRelease(button, Qt::LeftButton, {}, centre); }));
    }
    if (last_result->text().isEmpty())
        state.SkipWithError("the click did not calculate");
}
BENCHMARK(calculate_click)->UseManualTime()->Unit(benchmark::kMicrosecond);

void wage_keystroke(benchmark::State& state)
{
    calc_window::rebuild();
    calc_window::choose_period(12);
    calc_window::click("编辑框_月薪");
    QWidget* wage = calc_window::widget("编辑框_月薪");
    auto* field = qobject_cast<QLineEdit*>(calc_window::widget("编辑框_月薪累计"));
    QTest::keyClick(wage, Qt::Key_End);

    bool append = true;
    for (auto _ : state) {
        // A digit, then Backspace: each is one change of the wage text.
        const Qt::Key key = append ? Qt::Key_5 : Qt::Key_Backspace;
        append = !append;
        state.SetIterationTime(seconds_until_changed(field, [&] { QTest::keyClick(wage, key); }));
    }
}
BENCHMARK(wage_keystroke)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
