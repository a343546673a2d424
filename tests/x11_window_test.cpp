// The real program in a real X window: started under an X server of the
// test's own, with and without a window manager drawing a frame.
#include "x11_session.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int outer_width = 1279;
constexpr int outer_height = 660;
constexpr int screen_width = 1920;
constexpr int screen_height = 1080;

// openbox as a user may have set it up: a theme that draws a disabled
// title-bar button apart from an enabled one, and keys that move the window
// and toggle its decorations, as the window menu would.
constexpr char openbox_rc[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<openbox_config xmlns=\"http://openbox.org/3.4/rc\">\n"
    "  <theme><name>Clearlooks-3.4</name><titleLayout>NLIMC</titleLayout></theme>\n"
    "  <keyboard>\n"
    "    <keybind key=\"C-A-m\"><action name=\"MoveResizeTo\"><x>100</x><y>80</y></action></keybind>\n"
    "    <keybind key=\"C-A-d\"><action name=\"ToggleDecorations\"/></keybind>\n"
    "  </keyboard>\n"
    "</openbox_config>\n";
constexpr int moved_x = 100;
constexpr int moved_y = 80;
// Glyph colours of that theme's active title-bar buttons.
const QColor enabled_glyph(0xff, 0xff, 0xff);
const QColor disabled_glyph(0x36, 0x53, 0x6f);

// Runs of columns in `strip` that hold at least one pixel of `colour`.
int glyph_runs(const QImage& strip, const QColor& colour)
{
    int runs = 0;
    bool inside = false;
    for (int x = 0; x < strip.width(); ++x) {
        bool hit = false;
        for (int y = 0; y < strip.height() && !hit; ++y)
            hit = strip.pixelColor(x, y) == colour;
        if (hit && !inside)
            ++runs;
        inside = hit;
    }
    return runs;
}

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

    // Keys reach openbox only once it manages the window (its frame is
    // drawn) and the window is the active one; a slow start, as under the
    // sanitizers, can take longer than the map.
    static bool wait_until_active(const X11Session& x, const QString& id)
    {
        QDeadlineTimer managed(10000);
        do {
            X11Session::Outer o;
            x.run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), id}, 2000);
            const auto now = x.run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")});
            if (x.outerGeometry(id, o) && o.frameTop > 0 && o.height == outer_height &&
                QString::fromUtf8(now.out).trimmed().toULongLong() == id.toULongLong(nullptr, 0))
                return true;
            QThread::msleep(100);
        } while (!managed.hasExpired());
        return false;
    }

    // The program under openbox with the configuration above, until the
    // window is managed and active.
    static void start_under_configured_openbox(const QTemporaryDir& dir, X11Session& x, QProcess& app, QString& id)
    {
        QVERIFY(dir.isValid());
        QFile rc(dir.filePath(QStringLiteral("rc.xml")));
        QVERIFY(rc.open(QIODevice::WriteOnly) && rc.write(openbox_rc) > 0);
        rc.close();
        x.setWindowManagerConfig(rc.fileName());
        start_program(x, X11Session::WithWindowManager, app, id);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(wait_until_active(x, id), "openbox did not take the window in hand");
    }

    // The outer rectangle once it has stayed the same for a moment after
    // `changed` first held: the program answers a frame change with its own
    // resize and move.
    template <class Changed>
    static X11Session::Outer settled(const X11Session& x, const QString& id, Changed changed)
    {
        X11Session::Outer o, last;
        QDeadlineTimer deadline(10000);
        int same = 0;
        bool seen = false;
        while (!deadline.hasExpired() && same < 5) {
            QThread::msleep(100);
            if (!x.outerGeometry(id, o))
                continue;
            seen = seen || changed(o);
            const bool unchanged = o.x == last.x && o.y == last.y && o.width == last.width && o.height == last.height &&
                                   o.frameTop == last.frameTop;
            same = seen && unchanged ? same + 1 : 0;
            last = o;
        }
        return last;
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
                x.run(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_ALLOWED_ACTIONS")})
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

        const QString shot = QDir::current().absoluteFilePath(frame == X11Session::WithWindowManager
                                                                  ? QStringLiteral("x11_window_framed.png")
                                                                  : QStringLiteral("x11_window_bare.png"));
        QFile::remove(shot);
        const QString crop = QStringLiteral("%1x%2+%3+%4").arg(o.width).arg(o.height).arg(o.x).arg(o.y);
        // Let the first paint reach the server before taking the picture.
        QThread::msleep(500);
        const auto imported =
            x.run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
                                             crop, QStringLiteral("+repage"), shot});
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

        QVERIFY2(wait_until_active(x, id), "openbox did not take the window in hand");
        const auto close = x.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("alt+F4")});
        QCOMPARE(close.exitCode, 0);
        QVERIFY2(app.waitForFinished(10000), "Alt+F4 did not end the program");
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
    }

    // The hints ask for no maximise box, neither drawn nor as a function.
    // openbox still draws a button slot whenever a present button lies
    // between it and the title: in its default layout (NLIMC) the minimise
    // box does, so the maximise slot stays and must be drawn disabled.
    void no_maximise_box()
    {
        QTemporaryDir dir;
        X11Session x;
        QProcess app;
        QString id;
        start_under_configured_openbox(dir, x, app, id);
        if (QTest::currentTestFailed())
            return;

        const QByteArray motif =
            x.run(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_MOTIF_WM_HINTS")}).out;
        const auto m = QRegularExpression(QStringLiteral("= (0x[0-9a-f]+), (0x[0-9a-f]+), (0x[0-9a-f]+)"))
                           .match(QString::fromLatin1(motif));
        QVERIFY2(m.hasMatch(), motif.constData());
        const uint flags = m.captured(1).toUInt(nullptr, 16);
        const uint functions = m.captured(2).toUInt(nullptr, 16);
        const uint decorations = m.captured(3).toUInt(nullptr, 16);
        constexpr uint hint_functions = 1, hint_decorations = 2;
        constexpr uint func_all = 1, func_move = 4, func_minimize = 8, func_maximize = 16, func_close = 32;
        constexpr uint decor_all = 1, decor_title = 8, decor_menu = 16, decor_minimize = 32, decor_maximize = 64;
        QCOMPARE(flags & (hint_functions | hint_decorations), hint_functions | hint_decorations);
        QCOMPARE(functions & (func_all | func_maximize), 0u);
        QCOMPARE(functions & (func_move | func_minimize | func_close), func_move | func_minimize | func_close);
        QCOMPARE(decorations & (decor_all | decor_maximize), 0u);
        QCOMPARE(decorations & (decor_title | decor_menu | decor_minimize), decor_title | decor_menu | decor_minimize);

        X11Session::Outer o;
        QVERIFY(x.outerGeometry(id, o));
        const QString shot = QDir::current().absoluteFilePath(QStringLiteral("x11_window_title_bar.png"));
        QFile::remove(shot);
        QThread::msleep(500);
        const QString crop = QStringLiteral("%1x%2+%3+%4").arg(o.width).arg(o.frameTop).arg(o.x).arg(o.y);
        const auto imported =
            x.run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
                                             crop, QStringLiteral("+repage"), shot});
        QVERIFY2(imported.exitCode == 0, imported.err.constData());
        qInfo("screenshot: %s", qPrintable(shot));
        const QImage title(shot);
        QCOMPARE(title.size(), QSize(o.width, o.frameTop));
        // The three slots at the right end: minimise, (maximise), close.
        const QImage buttons = title.copy(title.width() - 80, 0, 80, title.height());
        QCOMPARE(glyph_runs(buttons, enabled_glyph), 2);
        QVERIFY(glyph_runs(buttons, disabled_glyph) > 0);
        app.terminate();
        app.waitForFinished(10000);
    }

    // Centred at start only: a window the user has moved keeps its top-left
    // corner and its outer size when the window manager changes its frame.
    void stays_where_moved_when_the_frame_changes()
    {
        QTemporaryDir dir;
        X11Session x;
        QProcess app;
        QString id;
        start_under_configured_openbox(dir, x, app, id);
        if (QTest::currentTestFailed())
            return;
        const auto start = settled(x, id, [](const X11Session::Outer&) { return true; });
        QCOMPARE(start.x, (screen_width - outer_width) / 2);
        QCOMPARE(start.y, (screen_height - outer_height) / 2);
        const int caption = start.frameTop;

        QCOMPARE(x.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+alt+m")}).exitCode, 0);
        const auto moved = settled(x, id, [](const X11Session::Outer& o) { return o.x == moved_x; });
        QCOMPARE(moved.x, moved_x);
        QCOMPARE(moved.y, moved_y);

        QCOMPARE(x.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+alt+d")}).exitCode, 0);
        const auto bare = settled(x, id, [&](const X11Session::Outer& o) { return o.frameTop != caption; });
        QVERIFY2(bare.frameTop < caption, "openbox kept the caption bar");
        QCOMPARE(bare.x, moved_x);
        QCOMPARE(bare.y, moved_y);
        QCOMPARE(bare.width, outer_width);
        QCOMPARE(bare.height, outer_height);

        QCOMPARE(x.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+alt+d")}).exitCode, 0);
        const auto framed = settled(x, id, [&](const X11Session::Outer& o) { return o.frameTop == caption; });
        QCOMPARE(framed.frameTop, caption);
        QCOMPARE(framed.x, moved_x);
        QCOMPARE(framed.y, moved_y);
        QCOMPARE(framed.width, outer_width);
        QCOMPARE(framed.height, outer_height);
        app.terminate();
        app.waitForFinished(10000);
    }
};

QTEST_GUILESS_MAIN(X11WindowTest)
#include "x11_window_test.moc"
