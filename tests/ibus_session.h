// A Chinese input method of the test's own: a session D-Bus, ibus-daemon
// with its in-memory configuration and the libpinyin engine switched on, all
// with a home and XDG directories in a temporary directory, so that nothing
// of the machine's own settings takes part and nothing is left behind.
//
//   IbusSession ibus;
//   QVERIFY2(ibus.start(x.display()), qPrintable(ibus.error()));
//   QProcessEnvironment env = app.processEnvironment();
//   ibus.addTo(env);   // QT_IM_MODULE=ibus, the bus, the directories
//   app.setProcessEnvironment(env);
#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <memory>
#include <vector>

#include <signal.h>
#include <unistd.h>

class IbusSession {
public:
    IbusSession() = default;
    IbusSession(const IbusSession&) = delete;
    IbusSession& operator=(const IbusSession&) = delete;
    ~IbusSession() { stop(); }

    // Returns once `ibus engine` reports libpinyin, so that the first key a
    // program gets already goes through it.
    bool start(const QString& display)
    {
        if (!home_.isValid())
            return fail(QStringLiteral("no temporary directory"));
        display_ = display;
        for (const char* dir : {"home", "config", "cache", "data", "runtime"})
            QDir(home_.path()).mkpath(QString::fromLatin1(dir));
        QFile::setPermissions(home_.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        auto& bus = spawn();
        bus.setProcessEnvironment(environment());
        bus.setStandardErrorFile(home_.filePath(QStringLiteral("dbus.log")));
        bus.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        QByteArray address;
        QDeadlineTimer deadline(60000);
        while (!address.contains('\n')) {
            if (deadline.hasExpired() || bus.state() == QProcess::NotRunning)
                return fail(QStringLiteral("dbus-daemon did not start: ") + log(QStringLiteral("dbus.log")));
            bus.waitForReadyRead(200);
            address += bus.readAllStandardOutput();
        }
        bus_address_ = QString::fromLatin1(address.left(address.indexOf('\n')).trimmed());

        // The in-memory configuration: the engine waits for one, and the
        // machine's dconf database stays out of it.
        const QString memconf = QStringLiteral("/usr/libexec/ibus-memconf");
        if (!QFile::exists(memconf))
            return fail(memconf + QStringLiteral(" is missing (package ibus)"));
        auto& daemon = spawn();
        daemon.setProcessEnvironment(environment());
        daemon.setProcessChannelMode(QProcess::MergedChannels);
        daemon.setStandardOutputFile(home_.filePath(QStringLiteral("ibus.log")));
        daemon.start(QStringLiteral("ibus-daemon"),
                     {QStringLiteral("--panel=disable"), QStringLiteral("--emoji-extension=disable"),
                      QStringLiteral("--config=") + memconf});
        if (!daemon.waitForStarted(20000))
            return fail(QStringLiteral("ibus-daemon did not start: ") + daemon.errorString());

        // The daemon takes a moment before it answers, and the engine before
        // it is the current one.
        QString last;
        while (!deadline.hasExpired()) {
            if (daemon.state() == QProcess::NotRunning)
                return fail(QStringLiteral("ibus-daemon ended: ") + log(QStringLiteral("ibus.log")));
            ibus({QStringLiteral("engine"), QStringLiteral("libpinyin")});
            last = ibus({QStringLiteral("engine")});
            if (last == QStringLiteral("libpinyin"))
                return true;
            QThread::msleep(200);
        }
        return fail(QStringLiteral("ibus never switched to libpinyin (is ibus-libpinyin installed?); "
                                   "`ibus engine` said \"%1\"; the daemon: %2")
                        .arg(last, log(QStringLiteral("ibus.log"))));
    }

    // What a program needs to type through this input method.
    void addTo(QProcessEnvironment& env) const
    {
        const QProcessEnvironment own = environment();
        for (const char* key : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR",
                                "GSETTINGS_BACKEND", "DBUS_SESSION_BUS_ADDRESS"})
            env.insert(QString::fromLatin1(key), own.value(QString::fromLatin1(key)));
        env.insert(QStringLiteral("QT_IM_MODULE"), QStringLiteral("ibus"));
        env.remove(QStringLiteral("IBUS_ADDRESS"));
    }

    QString error() const { return error_; }

    // Each daemon leads a process group of its own, with what it starts (the
    // engine, the configuration, the portal): the whole group ends, and only
    // then goes the directory that the engine writes its dictionary into.
    void stop()
    {
        for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
            QProcess& p = **it;
            const pid_t group = static_cast<pid_t>(p.processId());
            if (group > 0) {
                ::kill(-group, SIGTERM);
                QDeadlineTimer deadline(5000);
                while (::kill(-group, 0) == 0 && !deadline.hasExpired()) {
                    p.waitForFinished(50);
                    QThread::msleep(50);
                }
                if (::kill(-group, 0) == 0)
                    ::kill(-group, SIGKILL);
            }
            p.waitForFinished(2000);
        }
        children_.clear();
    }

private:
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display_);
        env.insert(QStringLiteral("HOME"), home_.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home_.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home_.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home_.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
        env.remove(QStringLiteral("IBUS_ADDRESS"));
        if (!bus_address_.isEmpty())
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus_address_);
        return env;
    }

    // One `ibus` command, its output trimmed; empty when it failed.
    QString ibus(const QStringList& args) const
    {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(QStringLiteral("ibus"), args);
        if (!p.waitForFinished(10000)) {
            p.kill();
            p.waitForFinished(2000);
            return {};
        }
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return {};
        return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    }

    QString log(const QString& name) const
    {
        QFile f(home_.filePath(name));
        return f.open(QFile::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    }

    bool fail(const QString& message)
    {
        error_ = message;
        return false;
    }

    QProcess& spawn()
    {
        children_.push_back(std::make_unique<QProcess>());
        children_.back()->setChildProcessModifier([] { ::setsid(); });
        return *children_.back();
    }

    QTemporaryDir home_;
    QString display_;
    QString bus_address_;
    QString error_;
    std::vector<std::unique_ptr<QProcess>> children_;
};
