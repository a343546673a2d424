// An X server of the test's own (Xvfb on a display number it picks itself),
// optionally with a window manager (openbox) so that windows get a real frame,
// and the X command-line tools run against it.
//
//   X11Session x;
//   QVERIFY2(x.start(X11Session::WithWindowManager), qPrintable(x.error()));
//   QProcess app; x.prepare(app); app.start(path);
//   QString id = x.waitForWindow("Quorvel");
//   x.run("xdotool", {"key", "Escape"});
//
// The test itself stays on its own (offscreen or GUI-less) platform; only the
// processes it starts talk to this server. Everything it started is ended when
// the session goes.
#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QThread>

#include <memory>
#include <vector>

class X11Session {
public:
    enum Frame { WithoutWindowManager, WithWindowManager };

    struct Result {
        bool finished = false;
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
    };

    X11Session() = default;
    X11Session(const X11Session&) = delete;
    X11Session& operator=(const X11Session&) = delete;
    ~X11Session() { stop(); }

    bool start(Frame frame, const QString& screen = QStringLiteral("1920x1080x24"))
    {
        // -displayfd makes Xvfb pick a free display number and write it once
        // it accepts connections, so parallel suites never collide.
        auto& xvfb = spawn();
        xvfb.setProgram(QStringLiteral("Xvfb"));
        xvfb.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                           QStringLiteral("0"), screen, QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                           QStringLiteral("-noreset")});
        xvfb.start();
        QByteArray number;
        QDeadlineTimer deadline(20000);
        while (!number.contains('\n')) {
            if (deadline.hasExpired() || xvfb.state() == QProcess::NotRunning) {
                error_ = QStringLiteral("Xvfb did not start: ") + QString::fromLocal8Bit(xvfb.readAllStandardError());
                return false;
            }
            xvfb.waitForReadyRead(200);
            number += xvfb.readAllStandardOutput();
        }
        display_ = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
        if (frame == WithoutWindowManager)
            return true;

        auto& wm = spawn();
        prepare(wm);
        wm.setProgram(QStringLiteral("openbox"));
        QStringList wmArgs{QStringLiteral("--sm-disable")};
        if (!wmConfig_.isEmpty())
            wmArgs << QStringLiteral("--config-file") << wmConfig_;
        wm.setArguments(wmArgs);
        wm.start();
        // The manager is ready once it has announced itself on the root window.
        while (!run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                    .out.contains("window id")) {
            if (deadline.hasExpired() || wm.state() == QProcess::NotRunning) {
                error_ = QStringLiteral("openbox did not start: ") + QString::fromLocal8Bit(wm.readAllStandardError());
                return false;
            }
            QThread::msleep(50);
        }
        return true;
    }

    // An openbox configuration file of the test's own instead of the
    // system's; set before start().
    void setWindowManagerConfig(const QString& path) { wmConfig_ = path; }

    QString display() const { return display_; }
    QString error() const { return error_; }

    // Points a process at this server, on Qt's X11 platform whatever the
    // test's own environment says.
    void prepare(QProcess& process) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display_);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("XAUTHORITY"));
        process.setProcessEnvironment(env);
    }

    Result run(const QString& tool, const QStringList& args, int timeoutMs = 20000, const QByteArray& input = {}) const
    {
        QProcess p;
        prepare(p);
        p.start(tool, args);
        Result r;
        if (!p.waitForStarted(timeoutMs))
            return r;
        if (!input.isEmpty())
            p.write(input);
        p.closeWriteChannel();
        r.finished = p.waitForFinished(timeoutMs);
        if (!r.finished) {
            p.kill();
            p.waitForFinished(2000);
        }
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = p.readAllStandardOutput();
        r.err = p.readAllStandardError();
        return r;
    }

    // The X window id (decimal, as xdotool gives it) of the first window whose
    // title is exactly `title`, once it is mapped; empty after the timeout.
    QString waitForWindow(const QString& title, int timeoutMs = 30000) const
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            const Result r = run(QStringLiteral("xdotool"),
                                 {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                  QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$')});
            const QString first = QString::fromLatin1(r.out).section(QLatin1Char('\n'), 0, 0);
            if (r.exitCode == 0 && !first.trimmed().isEmpty())
                return first.trimmed();
            QThread::msleep(50);
        }
        return {};
    }

    // Outer rectangle of a top-level window: its client area grown by the
    // frame extents that the window manager announces (none without one).
    struct Outer {
        int x = 0, y = 0, width = 0, height = 0;
        int frameLeft = 0, frameRight = 0, frameTop = 0, frameBottom = 0;
    };
    bool outerGeometry(const QString& windowId, Outer& o) const
    {
        const Result info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), windowId});
        auto field = [&](const char* name, int& value) {
            const QRegularExpression re(QString::fromLatin1(name) + QStringLiteral(":\\s+(-?\\d+)"));
            const auto m = re.match(QString::fromLatin1(info.out));
            if (m.hasMatch())
                value = m.captured(1).toInt();
            return m.hasMatch();
        };
        int w = 0, h = 0, x = 0, y = 0;
        if (!field("Absolute upper-left X", x) || !field("Absolute upper-left Y", y) || !field("Width", w) ||
            !field("Height", h))
            return false;
        const Result ext =
            run(QStringLiteral("xprop"), {QStringLiteral("-id"), windowId, QStringLiteral("_NET_FRAME_EXTENTS")});
        const auto m =
            QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(QString::fromLatin1(ext.out));
        if (m.hasMatch()) {
            o.frameLeft = m.captured(1).toInt();
            o.frameRight = m.captured(2).toInt();
            o.frameTop = m.captured(3).toInt();
            o.frameBottom = m.captured(4).toInt();
        }
        o.x = x - o.frameLeft;
        o.y = y - o.frameTop;
        o.width = w + o.frameLeft + o.frameRight;
        o.height = h + o.frameTop + o.frameBottom;
        return true;
    }

    void stop()
    {
        // Last started first: the window manager goes before its server.
        for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
            QProcess& p = **it;
            if (p.state() == QProcess::NotRunning)
                continue;
            p.terminate();
            if (!p.waitForFinished(5000)) {
                p.kill();
                p.waitForFinished(2000);
            }
        }
        children_.clear();
    }

private:
    QProcess& spawn()
    {
        children_.push_back(std::make_unique<QProcess>());
        return *children_.back();
    }

    std::vector<std::unique_ptr<QProcess>> children_;
    QString display_;
    QString error_;
    QString wmConfig_;
};
