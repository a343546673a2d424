// Start-up, closing and the run-time error reports, each in a child process
// (runtime_child): exit status, end routine, and the report byte for byte.
#include <QProcess>
#include <QTest>

#include "runtime/gbk.h"

// Each row starts the child program with one scenario name and compares its exit status and its
// whole standard output. A child process is needed because these scenarios end the program itself,
// which would take the test run with it.
class RuntimeProcessTest : public QObject {
    Q_OBJECT

private slots:
    void closing_ends_with_status_0_data();
    void closing_ends_with_status_0();
    void report_shown_then_status_minus_1_data();
    void report_shown_then_status_minus_1();
};

namespace {

struct Run {
    // Outside the 0 to 255 a finished process can report here, so a child that crashed or timed
    // out matches no expected status.
    int exit_code = -1000;
    QByteArray out;
};

Run run_child(const QString& scenario)
{
    QProcess child;
    // Warnings on standard error stay out of the output that is compared byte for byte.
    child.setProcessChannelMode(QProcess::SeparateChannels);
    // RUNTIME_CHILD has to be defined by the build as a string literal, because QStringLiteral
    // accepts nothing else.
    child.start(QStringLiteral(RUNTIME_CHILD), {scenario});
    Run run;
    if (!child.waitForFinished(30000)) {
        child.kill();
        // After the kill this waits until the child is really gone, so the QProcess is not
        // destroyed while it still runs.
        child.waitForFinished();
        return run;  // a report that nobody dismissed, or a loop that never ended
    }
    // For a crash exitCode means nothing, so the initial -1000 is kept.
    if (child.exitStatus() == QProcess::NormalExit)
        run.exit_code = child.exitCode();
    run.out = child.readAllStandardOutput();
    return run;
}

// Hex keeps a report text on one line although it contains line breaks, and makes differences in
// the GBK bytes visible.
QByteArray hex_gbk(const char* utf8)
{
    const std::string bytes = rt::qstring_to_gbk(QString::fromUtf8(utf8));
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())).toHex();
}

// What the child prints for a report: title, icon, button count, text,
// whether it is modal, and the wage box after a key typed behind it (where
// the calculator window stands).
QByteArray report_lines(const char* text, const char* typed_behind = nullptr)
{
    QByteArray lines = "title=" + hex_gbk("错误") + "\nicon=" + QByteArray::number(3 /* QMessageBox::Critical */) +
                       "\nbuttons=1\ntext=" + hex_gbk(text) + "\nmodal=0\n";
    // Without typed text there is no line at all, not an empty one; rows without the calculator
    // window's wage box rely on this.
    if (typed_behind)
        lines += QByteArray("typed behind=") + typed_behind + "\n";
    return lines;
}

}  // namespace

void RuntimeProcessTest::closing_ends_with_status_0_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::newRow("Esc") << "esc";
    QTest::newRow("close (close box, Alt+F4)") << "close";
}

void RuntimeProcessTest::closing_ends_with_status_0()
{
    QFETCH(QString, scenario);
    const Run run = run_child(scenario);
    QCOMPARE(run.exit_code, 0);
    // Registered twice, run once, after the loop has ended.
    QCOMPARE(run.out, QByteArray("loop ended\nend routine ran\n"));
}

// The column "before" holds what the child prints ahead of the report. An empty one means that no
// handler line may appear before it.
void RuntimeProcessTest::report_shown_then_status_minus_1_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("report");
    QTest::newRow("memory at start-up") << "alloc-at-start-up" << QByteArray()
                                        << report_lines(
                                               "运行时出错!\r\n\r\n错误信息：分配 5 字节内存失败!\r\n\r\n0, 0\r\n",
                                               "19999");
    // The window is gone when the report is read, so no text typed behind it is expected.
    QTest::newRow("window closed behind the report")
        << "close-behind-report" << QByteArray("on_salary_changed ran\nwindow closed\n")
        << report_lines("运行时出错!\r\n\r\n错误信息：分配 6 字节内存失败!\r\n\r\n0, 0\r\n");
    // The wage box shows the digit typed behind the report, yet on_salary_changed is expected
    // once: the box takes the key, but its handler does not run again.
    QTest::newRow("memory in a handler") << "alloc-in-handler" << QByteArray("on_salary_changed ran\n")
                                         << report_lines(
                                                "运行时出错!\r\n\r\n错误信息：分配 6 字节内存失败!\r\n\r\n0, 0\r\n",
                                                "519999");
    QTest::newRow("description missing") << "bad-description" << QByteArray()
                                         << report_lines(
                                                "运行时出错!\r\n\r\n错误信息：载入窗口模板数据段出错!\r\n\r\n0, 0\r\n");
    QTest::newRow("description malformed")
        << "malformed-description" << QByteArray()
        << report_lines("运行时出错!\r\n\r\n错误信息：载入窗口模板数据段出错!\r\n\r\n0, 0\r\n");
    QTest::newRow("start-up window not in the table")
        << "missing-window" << QByteArray()
        << report_lines("运行时出错!\r\n\r\n错误信息：载入启动窗口失败\r\n\r\n1375797249, 0\r\n未找到所指定的窗口\r\n");
    QTest::newRow("start-up window cannot be built")
        << "unbuildable-window" << QByteArray()
        << report_lines("运行时出错!\r\n\r\n错误信息：载入启动窗口失败\r\n\r\n1375797249, 0\r\n\"\"\r\n\"\"\r\n");
    // The report names the component the binding belongs to. The window's name is empty in the
    // description, which leaves an empty pair of quotes.
    QTest::newRow("binding names a handler the program lacks")
        << "missing-handler" << QByteArray()
        << report_lines("运行时出错!\r\n\r\n错误信息：事件绑定的处理程序不存在：on_missing_handler\r\n\r\n"
                        "1375797249, 2\r\n\"\"\r\n\"编辑框2\"\r\n");
    // An unknown component has no identifier to show, so -1 stands in the number line and the
    // fixed sentence below it.
    QTest::newRow("unknown component on the test's window")
        << "unknown-component" << QByteArray()
        << report_lines("运行时出错!\r\n\r\n错误信息：读取组件属性时未找到指定的窗口组件\r\n\r\n1375731714, -1\r\n"
                        "\"测试窗口\"\r\n未找到所指定的窗口组件\r\n");
}

void RuntimeProcessTest::report_shown_then_status_minus_1()
{
    QFETCH(QString, scenario);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, report);
    const Run run = run_child(scenario);
    // The program ends with -1, of which the system passes on the low eight bits: -1 & 0xFF = 255.
    QCOMPARE(run.exit_code, 255);
    // Nothing after the report: no handler, no end routine, no return of the loop.
    QCOMPARE(run.out, before + report);
}

// The windows live in the child, so this process needs no QApplication and no display.
QTEST_GUILESS_MAIN(RuntimeProcessTest)
#include "runtime_process_test.moc"
