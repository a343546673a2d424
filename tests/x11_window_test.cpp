// The real program in a real X window: started under an X server of the
// test's own, with and without a window manager drawing a frame.
#include "x11_session.h"

#include <QColor>
#include <QFile>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTest>

namespace {

constexpr int outer_width = 1279;
constexpr int outer_height = 660;
constexpr int screen_width = 1920;
constexpr int screen_height = 1080;

}  // namespace

class X11WindowTest : public QObject {
    Q_OBJECT

    // The X server (and window manager), then the program, until its window is mapped.
    static void start_program(X11Session& x, X11Session::Frame frame, QProcess& app, QString& id)
    {
        QVERIFY2(x.start(frame), qPrintable(x.error()));
        x.prepare(app);
        app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        app.start(QStringLiteral(QUORVEL_EXE), {});
        QVERIFY2(app.waitForStarted(10000), qPrintable(app.errorString()));
        id = x.waitForWindow(QStringLiteral("Quorvel"));
        QVERIFY2(!id.isEmpty(), "no window titled Quorvel appeared");
    }

private slots:
    void window_data()
    {
        QTest::addColumn<int>("frame");
        QTest::newRow("openbox frame") << int(X11Session::WithWindowManager);
        QTest::newRow("no window manager") << int(X11Session::WithoutWindowManager);
    }

    // Title, outer size frame included, centred position, a screenshot that
    // shows the window drawn, and Esc ending the process with status 0.
    void window()
    {
        QFETCH(int, frame);
        X11Session x;
        QProcess app;
        QString id;
        start_program(x, X11Session::Frame(frame), app, id);
        if (QTest::currentTestFailed())
            return;
        const auto name = x.run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), id});
        QCOMPARE(QString::fromUtf8(name.out).trimmed(), QStringLiteral("Quorvel"));

        // The frame can arrive a moment after the map; the program sizes its
        // client area once it has seen the frame, so wait for the size to settle.
        X11Session::Outer o;
        QDeadlineTimer deadline(10000);
        do {
            QVERIFY(x.outerGeometry(id, o));
            if (o.width == outer_width && o.height == outer_height)
                break;
            QThread::msleep(100);
        } while (!deadline.hasExpired());
        if (frame == X11Session::WithWindowManager) {
            QVERIFY2(o.frameTop > 0, "openbox drew no caption bar");
            // What the manager lets the user do with the window: move,
            // minimise and close it, never resize or maximise it.
            const QByteArray actions =
                x.run(QStringLiteral("xprop"), {QStringLiteral("-id"), id,
                                                QStringLiteral("_NET_WM_ALLOWED_ACTIONS")})
                    .out;
            QVERIFY2(actions.contains("_NET_WM_ACTION_MOVE"), actions.constData());
            QVERIFY2(actions.contains("_NET_WM_ACTION_MINIMIZE"), actions.constData());
            QVERIFY2(actions.contains("_NET_WM_ACTION_CLOSE"), actions.constData());
            QVERIFY2(!actions.contains("_NET_WM_ACTION_RESIZE"), actions.constData());
            QVERIFY2(!actions.contains("MAXIMIZE"), actions.constData());
            // The program's own icon for the caption bar and the task bar.
            const QByteArray icon =
                x.run(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_ICON")}).out;
            QVERIFY2(icon.contains("Icon ("), "the window carries no icon");
        }
        QCOMPARE(o.width, outer_width);
        QCOMPARE(o.height, outer_height);
        QCOMPARE(o.x, (screen_width - outer_width) / 2);
        QCOMPARE(o.y, (screen_height - outer_height) / 2);

        const QString shot = QDir::current().absoluteFilePath(
            frame == X11Session::WithWindowManager ? QStringLiteral("x11_window_framed.png")
                                                   : QStringLiteral("x11_window_bare.png"));
        QFile::remove(shot);
        const QString crop = QStringLiteral("%1x%2+%3+%4").arg(o.width).arg(o.height).arg(o.x).arg(o.y);
        // Let the first paint reach the server before taking the picture.
        QThread::msleep(500);
        const auto imported = x.run(QStringLiteral("import"),
                                    {QStringLiteral("-window"), QStringLiteral("root"),
                                     QStringLiteral("-crop"), crop, QStringLiteral("+repage"), shot});
        QVERIFY2(imported.exitCode == 0, imported.err.constData());
        qInfo("screenshot: %s", qPrintable(shot));
        const QImage image(shot);
        QCOMPARE(image.size(), QSize(outer_width, outer_height));
        // The empty, read-only net pay box is drawn white; the window face is not.
        const QPoint netPay(o.frameLeft + 720, o.frameTop + 304);
        QCOMPARE(image.pixelColor(netPay), QColor(Qt::white));
        QVERIFY(image.pixelColor(o.frameLeft + 610, o.frameTop + 560) != QColor(Qt::white));

        x.run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), id}, 5000);
        x.run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), id}, 5000);
        const auto esc = x.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
        QCOMPARE(esc.exitCode, 0);
        QVERIFY2(app.waitForFinished(10000), "Esc did not end the program");
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
    }

    // Alt+F4 goes to the window manager, which asks the window to close
    // (WM_DELETE_WINDOW): the same path as the close box and the window menu.
    void closed_by_the_window_manager()
    {
        X11Session x;
        QProcess app;
        QString id;
        start_program(x, X11Session::WithWindowManager, app, id);
        if (QTest::currentTestFailed())
            return;

        // The key reaches openbox only once it manages the window (its frame
        // is drawn) and the window is the active one; a slow start, as under
        // the sanitizers, can take longer than the map.
        QDeadlineTimer managed(10000);
        bool active = false;
        do {
            X11Session::Outer o;
            x.run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), id}, 2000);
            const auto now = x.run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")});
            active = x.outerGeometry(id, o) && o.frameTop > 0 && o.height == outer_height &&
                     QString::fromUtf8(now.out).trimmed().toULongLong() == id.toULongLong(nullptr, 0);
            if (!active)
                QThread::msleep(100);
        } while (!active && !managed.hasExpired());
        QVERIFY2(active, "openbox did not take the window in hand");
        const auto close = x.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("alt+F4")});
        QCOMPARE(close.exitCode, 0);
        QVERIFY2(app.waitForFinished(10000), "Alt+F4 did not end the program");
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(X11WindowTest)
#include "x11_window_test.moc"
