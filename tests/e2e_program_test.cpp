// The built program as a user drives it: a real X server with a window
// manager, keys and clicks through XTEST (xdotool), results read back the way
// a user would take them, by select-all and copy into the clipboard (xclip);
// once with a Chinese input method (ibus with libpinyin) switched on.
#include "ibus_session.h"
#include "x11_session.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

// Client-area points inside the components (the group box's children count
// from its corner at 24, 24).
struct Spot {
    const char* name;
    int x, y;
};
constexpr Spot wage{"编辑框_月薪", 24 + 143 + 36, 24 + 99 + 16};
constexpr Spot wageTotal{"编辑框_月薪累计", 24 + 294 + 36, 24 + 99 + 16};
constexpr Spot insurance{"编辑框_五险一金", 24 + 143 + 36, 24 + 163 + 16};
constexpr Spot insuranceTotal{"编辑框_五险一金累计", 24 + 296 + 36, 24 + 163 + 16};
constexpr Spot deduction{"编辑框_附加扣除", 24 + 141 + 36, 24 + 227 + 16};
constexpr Spot deductionTotal{"编辑框_附加扣除累计", 24 + 296 + 36, 24 + 227 + 16};
constexpr Spot percent{"编辑框_社保比例", 24 + 488 + 20, 24 + 161 + 16};
// The upper half of the spinner standing right of the percentage box.
constexpr Spot percentUp{"spinner up", 24 + 488 + 40 + 9, 24 + 161 + 8};
constexpr Spot period{"组合框_纳税期数", 24 + 336 + 28, 24 + 42 + 10};
constexpr Spot cumulativeCheck{"选择框1", 24 + 240 + 20, 24 + 232 + 12};
constexpr Spot calculate{"按钮2", 648 + 48, 376 + 28};
constexpr Spot results[] = {
    {"编辑框7", 712 + 36, 24 + 16},   {"编辑框8", 704 + 40, 80 + 16},   {"编辑框9", 944 + 48, 80 + 20},
    {"编辑框10", 720 + 36, 152 + 16}, {"编辑框11", 712 + 36, 224 + 16}, {"编辑框12", 920 + 40, 224 + 16},
    {"编辑框13", 680 + 40, 288 + 16},
};

const QByteArray sentinel = "<clipboard not yet written>";

}  // namespace

class E2eProgramTest : public QObject {
    Q_OBJECT

    X11Session x;
    IbusSession ibus;
    QProcess app;
    QString window;

    bool tool(const QStringList& args)
    {
        const auto r = x.run(QStringLiteral("xdotool"), args);
        if (r.exitCode != 0)
            qWarning("xdotool %s: %s", qPrintable(args.join(u' ')), r.err.constData());
        return r.exitCode == 0;
    }
    bool click(const Spot& s)
    {
        return tool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(s.x),
                     QString::number(s.y), QStringLiteral("click"), QStringLiteral("1")});
    }
    bool key(const QString& keys)
    {
        return tool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30"), keys});
    }
    bool type(const QString& text)
    {
        return tool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
    }

    // Clicks into the box, selects all, copies, and reads the clipboard as the
    // program has just filled it. An empty box copies nothing, so the
    // clipboard is first given a sentinel that no box can hold.
    QString read(const Spot& s)
    {
        QProcess::execute(
            QStringLiteral("sh"),
            {QStringLiteral("-c"), QStringLiteral("printf %s '%1' | DISPLAY=%2 xclip -selection clipboard -i "
                                                  ">/dev/null 2>&1")
                                       .arg(QString::fromLatin1(sentinel), x.display())});
        if (!click(s) || !key(QStringLiteral("ctrl+a")) || !key(QStringLiteral("ctrl+c")))
            return QStringLiteral("<no input>");
        QDeadlineTimer deadline(5000);
        while (!deadline.hasExpired()) {
            const auto r = x.run(QStringLiteral("xclip"),
                                 {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
            if (r.exitCode == 0 && r.out != sentinel)
                return QString::fromUtf8(r.out);
            QThread::msleep(50);
        }
        return {};  // the box was empty
    }

    // The dropped-down list is a second top-level window of the program;
    // keys before it is up would step the closed box instead.
    bool waitForList()
    {
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            const auto r = x.run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                             QStringLiteral("--class"), QStringLiteral("quorvel")});
            if (r.out.count('\n') >= 2)
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    // Starts the program on the test's X server, with the input method's
    // environment when one is given.
    void launch(const IbusSession* ibus = nullptr)
    {
        x.prepare(app);
        if (ibus) {
            QProcessEnvironment env = app.processEnvironment();
            ibus->addTo(env);
            app.setProcessEnvironment(env);
        }
        app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        app.start(QStringLiteral(QUORVEL_EXE), {});
        QVERIFY2(app.waitForStarted(10000), qPrintable(app.errorString()));
        window = x.waitForWindow(QStringLiteral("Quorvel"));
        QVERIFY2(!window.isEmpty(), "no window titled Quorvel appeared");
        tool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
        tool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    }

private slots:
    void init() { QVERIFY2(x.start(X11Session::WithWindowManager), qPrintable(x.error())); }

    void cleanup()
    {
        if (app.state() != QProcess::NotRunning) {
            app.kill();
            app.waitForFinished(5000);
        }
        ibus.stop();
        x.stop();
    }

    // Wage 12345, special deduction 1000, percentage spun from 22.2 up to 23,
    // period 7 chosen from the list with the keys, the check box cleared, then
    // 计算. The expected texts follow the computation's rounding points by
    // hand: share 12345 * 23 / 100 = 2839.35; six periods then seven, both in
    // the 3% bracket; 916.186 less 781.017 is the tax for this period.
    void pay_period()
    {
        launch();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(read(wageTotal), QStringLiteral("12000"));
        QCOMPARE(read(insuranceTotal), QStringLiteral("1200"));

        QVERIFY(click(wage) && key(QStringLiteral("ctrl+a")) && type(QStringLiteral("12345")));
        QVERIFY(click(deduction) && key(QStringLiteral("ctrl+a")) && type(QStringLiteral("1000")));
        QVERIFY(click(percentUp));
        QCOMPARE(read(percent), QStringLiteral("23"));
        QCOMPARE(read(insuranceTotal), QStringLiteral("2839.35"));
        QCOMPARE(read(wageTotal), QStringLiteral("12345"));

        QVERIFY(click(period));
        QVERIFY2(waitForList(), "the period list did not drop down");
        for (int i = 0; i < 6; ++i)
            QVERIFY(key(QStringLiteral("Down")));
        QVERIFY(key(QStringLiteral("Return")));
        QCOMPARE(read(wageTotal), QStringLiteral("86415"));
        QCOMPARE(read(insuranceTotal), QStringLiteral("19875.45068359"));
        QCOMPARE(read(deductionTotal), QStringLiteral("7000"));

        QVERIFY(click(cumulativeCheck));
        QCOMPARE(read(deductionTotal), QStringLiteral("1000"));

        QVERIFY(click(calculate));
        const QStringList expected = {
            QStringLiteral("30539.5"), QStringLiteral("0.03"),   QStringLiteral("0"),       QStringLiteral("916.186"),
            QStringLiteral("781.017"), QStringLiteral("135.17"), QStringLiteral("9370.48"),
        };
        for (int i = 0; i < 7; ++i)
            QCOMPARE(read(results[i]), expected[i]);
        QCOMPARE(read(wageTotal), QStringLiteral("86415"));
        QCOMPARE(read(insuranceTotal), QStringLiteral("19875.5"));
        QCOMPARE(read(deductionTotal), QStringLiteral("1000"));
        // Last: leaving this integer box would cut the share to 2839.
        QCOMPARE(read(insurance), QStringLiteral("2839.35"));

        X11Session::Outer o;
        QVERIFY(x.outerGeometry(window, o));
        const QString shot = QDir::current().absoluteFilePath(QStringLiteral("e2e_pay_period.png"));
        QFile::remove(shot);
        const auto imported =
            x.run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
                                             QStringLiteral("%1x%2+%3+%4").arg(o.width).arg(o.height).arg(o.x).arg(o.y),
                                             QStringLiteral("+repage"), shot});
        QVERIFY2(imported.exitCode == 0, imported.err.constData());
        QVERIFY(QFile::exists(shot));
        qInfo("screenshot: %s", qPrintable(shot));

        QVERIFY(key(QStringLiteral("Escape")));
        QVERIFY2(app.waitForFinished(10000), "Esc did not end the program");
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
    }

    // With pinyin input on, "y" starts a composition (月) and the space bar
    // commits it. In the integer box that neither takes the selected text
    // away nor gets in: the box and its field keep their start-up texts. The
    // normal box 编辑框9 shows that the input method did work.
    void input_method_in_integer_box()
    {
        QVERIFY2(ibus.start(x.display()), qPrintable(ibus.error()));
        launch(&ibus);
        if (QTest::currentTestFailed())
            return;

        QVERIFY(click(insurance) && key(QStringLiteral("ctrl+a")));
        QVERIFY(key(QStringLiteral("y")));
        QThread::msleep(300);
        QVERIFY(key(QStringLiteral("space")));
        QCOMPARE(read(insurance), QStringLiteral("1000"));
        QCOMPARE(read(insuranceTotal), QStringLiteral("1200"));

        QVERIFY(click(results[2]) && key(QStringLiteral("ctrl+a")));
        QVERIFY(key(QStringLiteral("y")));
        QThread::msleep(300);
        QVERIFY(key(QStringLiteral("space")));
        QCOMPARE(read(results[2]), QString::fromUtf8("月"));
    }
};

QTEST_GUILESS_MAIN(E2eProgramTest)
#include "e2e_program_test.moc"
