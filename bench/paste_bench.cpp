// A long paste into the wage box on the offscreen window, and one keystroke
// after it: from the Ctrl+V (or the key) to the cumulative field written and
// the window painted, with the events the change posted handled. The
// argument is the pasted text's length in characters. CPU time is the
// process's, so that any helper thread Qt starts is counted too.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <benchmark/benchmark.h>

#include "tests/calculator_fixture.h"

namespace {

// Digits with a letter now and then, so that no run of one character makes
// shaping or the number conversion cheaper than for a real text.
QString long_text(qsizetype length)
{
    QString text;
    text.reserve(length);
    for (qsizetype i = 0; i < length; ++i)
        text += QChar(i % 7 == 6 ? u'x' : static_cast<char16_t>(u'0' + i % 10));
    return text;
}

void paint_now()
{
    QWidget* window = calc_window::widget("编辑框_月薪")->window();
    window->repaint();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

QLineEdit* wage_box_with_clipboard(qsizetype length)
{
    calc_window::rebuild();
    calc_window::choose_period(12);
    QApplication::clipboard()->setText(long_text(length));
    calc_window::click("编辑框_月薪");
    paint_now();
    return qobject_cast<QLineEdit*>(calc_window::widget("编辑框_月薪"));
}

void report_length(benchmark::State& state, const QLineEdit* wage, qsizetype expected)
{
    if (wage->text().size() != expected)
        state.SkipWithError("the box does not hold the whole text");
    state.SetComplexityN(state.range(0));
}

void long_paste(benchmark::State& state)
{
    const qsizetype length = state.range(0);
    QLineEdit* wage = wage_box_with_clipboard(length);
    const QString before = calc_window::text("编辑框_月薪累计");
    for (auto _ : state) {
        state.PauseTiming();
        calc_window::press_ctrl(wage, Qt::Key_A);
        QTest::keyClick(wage, Qt::Key_Delete);
        paint_now();
        state.ResumeTiming();
        calc_window::press_ctrl(wage, Qt::Key_V);
        paint_now();
    }
    if (calc_window::text("编辑框_月薪累计") == before)
        state.SkipWithError("the cumulative field was not written");
    report_length(state, wage, length);
}

void keystroke_after_paste(benchmark::State& state)
{
    const qsizetype length = state.range(0);
    QLineEdit* wage = wage_box_with_clipboard(length);
    calc_window::press_ctrl(wage, Qt::Key_A);
    calc_window::press_ctrl(wage, Qt::Key_V);
    paint_now();
    bool append = true;
    for (auto _ : state) {
        // A digit, then Backspace, at the end of the text where the caret is.
        QTest::keyClick(wage, append ? Qt::Key_5 : Qt::Key_Backspace);
        append = !append;
        paint_now();
    }
    report_length(state, wage, append ? length : length + 1);
}

void lengths(benchmark::internal::Benchmark* b)
{
    b->RangeMultiplier(10)->Range(10'000, 10'000'000);
    b->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Complexity();
}

BENCHMARK(long_paste)->Apply(lengths);
BENCHMARK(keystroke_after_paste)->Apply(lengths);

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
