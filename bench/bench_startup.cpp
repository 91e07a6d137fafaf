// Start-up to the first frame, as a whole process: run it under a process timer (hyperfine,
// /usr/bin/time -v), once as the app and once as the floor, a bare Qt Quick window with one
// Material button that links and initialises the web engine the same way the app must.
//   bench_startup app     the app's home screen (preferences from XDG_CONFIG_HOME)
//   bench_startup floor   the bare window
// At the first frame it prints the time since main() began, the resident memory, and how
// many web engine processes run (the app starts none before a player is shown), then quits.
#include "shell/running_app.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>
#include <cstdio>
#include <QCoreApplication>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

QByteArray residentMemory()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return "?";
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed();
    }
    return "?";
}

// Web engine processes started by this one.
int webEngineProcesses()
{
    const QByteArray self = QByteArray::number(QCoreApplication::applicationPid());
    int count = 0;
    for (const QString &pid : QDir(u"/proc"_s).entryList(QDir::Dirs)) {
        QFile stat(u"/proc/%1/stat"_s.arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (comm) state ppid ...": the command may hold spaces, the fields after it don't.
        const QByteArray line = stat.readAll();
        const QByteArray comm = line.mid(line.indexOf('(') + 1, line.lastIndexOf(')') - line.indexOf('(') - 1);
        const QList<QByteArray> rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (comm.startsWith("QtWebEngineProc") && rest.value(1) == self)
            ++count;
    }
    return count;
}

void reportFirstFrame(QQuickWindow *window, const QElapsedTimer &clock)
{
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&clock] {
        std::printf("first frame: %lld ms, resident: %s, web engine processes: %d\n",
                    static_cast<long long>(clock.elapsed()), residentMemory().constData(),
                    webEngineProcesses());
        QCoreApplication::quit();
    }, Qt::SingleShotConnection);
}

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer clock;
    clock.start();
    QtWebEngineQuick::initialize();
    QGuiApplication application(argc, argv);
    const bool floor = application.arguments().value(1) == u"floor";

    std::unique_ptr<RunningApp> app;
    QQmlApplicationEngine bare;
    QQuickWindow *window = nullptr;
    if (floor) {
        QQuickStyle::setStyle(u"Material"_s);
        bare.loadData("import QtQuick\nimport QtQuick.Controls\n"
                      "ApplicationWindow { visible: true; width: 960; height: 760\n"
                      "  Button { anchors.centerIn: parent; text: \"Play\" } }");
        window = qobject_cast<QQuickWindow *>(bare.rootObjects().value(0));
    } else {
        app = std::make_unique<RunningApp>();
        window = app->window();
    }
    if (!window)
        return 1;
    reportFirstFrame(window, clock);
    return application.exec();
}
