// Start-up to the first frame as whole processes, beside the floor in the same run: a bare Qt
// Quick window with one Material button that links and initialises the web engine the same
// way the app must. App and floor run in alternation (one warm-up run each first), each on a
// fresh profile with nothing to play (the compiled shaders kept in a cache they share, as on a
// user's machine); every run is timed from its spawn to its first frame, and to the first
// frame that shows its screens (the floor's first; the app's first is its bare background).
//   bench_startup [--load] [rounds]   the comparison, 7 rounds by default; --load runs two
//                                     busy processes beside it, one per core of this machine
//   bench_startup app|floor           one run: at its first frame and at the one that shows
//                                     its screens it prints the time since main() began, then,
//                                     two seconds after the first, the resident memory and how
//                                     many web engine processes run
// It prints the medians of both times and of the memory two seconds later (the app warms
// nothing when there is nothing to play: no web engine process may run), and their ratios.
// It needs a display (DISPLAY, or QT_QPA_PLATFORM=offscreen).
#include "child_process.h"
#include "shell/running_app.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>
#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// One start: the app's or the floor's window, reported as the header says.
int runOnce(int argc, char *argv[], bool floor)
{
    QtWebEngineQuick::initialize();
    QGuiApplication application(argc, argv);

    // Only the kind that runs makes its QML engine.
    std::unique_ptr<RunningApp> app;
    std::optional<QQmlApplicationEngine> bare;
    // The floor's first frame shows all it has. The app's shows its bare background and makes
    // its screens, which a later frame shows. Both are taken on the render thread, at the swap,
    // as times of the clock the parent process started this one by: this thread may be busy
    // when the swap is told to it.
    std::atomic_bool screensSynced = false;
    const auto watch = [&screensSynced](QQuickWindow *window) {
        if (!window) {
            QCoreApplication::exit(1);
            return;
        }
        auto *stack = window->findChild<QQuickItem *>(u"screens"_s);
        QObject::connect(window, &QQuickWindow::afterSynchronizing, window, [stack, &screensSynced] {
            // This thread waits while the render thread synchronises.
            if (!stack || stack->property("currentItem").value<QQuickItem *>())
                screensSynced = true;
        }, Qt::DirectConnection);
        QObject::connect(window, &QQuickWindow::frameSwapped, window,
                         [&screensSynced, first = true, reported = false]() mutable {
            const auto say = [](const char *what) {
                QMetaObject::invokeMethod(qApp, [what, at = nowMs()] {
                    std::printf("%s: %.1f\n", what, at);
                    std::fflush(stdout);
                }, Qt::QueuedConnection);
            };
            if (std::exchange(first, false)) {
                say("first frame");
                QMetaObject::invokeMethod(qApp, [] {
                    QTimer::singleShot(2000, qApp, [] {
                        std::printf("settled: %.1f MiB resident, %d web engine processes\n",
                                    treeResidentMiB(getpid()), webEngineProcessesUnder(getpid()));
                        std::fflush(stdout);
                        QCoreApplication::quit();
                    });
                }, Qt::QueuedConnection);
            }
            if (screensSynced && !std::exchange(reported, true))
                say("screens drawn");
        }, Qt::DirectConnection);
    };
    if (floor) {
        QQuickStyle::setStyle(u"Material"_s);
        bare.emplace();
        bare->loadData("import QtQuick\nimport QtQuick.Controls\n"
                       "ApplicationWindow { visible: true; width: 960; height: 760\n"
                       "  Button { anchors.centerIn: parent; text: \"Play\" } }");
        watch(qobject_cast<QQuickWindow *>(bare->rootObjects().value(0)));
    } else {
        app = std::make_unique<RunningApp>();
        // The window is made once its QML has loaded, before its first frame.
        app->whenWindowMade(watch);
    }
    return application.exec();
}

struct Start {
    double firstFrameMs = 0;
    double screensMs = 0;
    double residentMiB = 0;
    int webEngineProcesses = 0;
};

std::optional<Start> start(const QString &mode, const QString &scratch, const QString &cache)
{
    ChildProcess child(QCoreApplication::applicationFilePath(), {mode},
                       freshProfile(QProcessEnvironment::systemEnvironment(), scratch, cache));
    // The time a line names, from the start.
    const auto timeOf = [&child](const QByteArray &prefix) -> std::optional<double> {
        const std::optional<QByteArray> line = child.waitForLine(prefix);
        if (!line)
            return std::nullopt;
        return line->mid(prefix.size()).trimmed().toDouble() - child.startedAt();
    };
    const std::optional<double> firstFrame = timeOf("first frame:");
    const std::optional<double> screens = timeOf("screens drawn:");
    if (!firstFrame || !screens)
        return std::nullopt;
    Start result{*firstFrame, *screens};
    const std::optional<QByteArray> settled = child.waitForLine("settled:");
    if (!settled)
        return std::nullopt;
    std::sscanf(settled->constData(), "settled: %lf MiB resident, %d", &result.residentMiB,
                &result.webEngineProcesses);
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == u"app" || mode == u"floor")
        return runOnce(argc, argv, mode == u"floor");

    QCoreApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    const bool load = arguments.removeAll(u"--load"_s) > 0;
    const int rounds = std::max(1, arguments.value(0, u"7"_s).toInt());
    QTemporaryDir scratch;
    std::unique_ptr<BusyLoad> busy = load ? std::make_unique<BusyLoad>(2) : nullptr;

    std::vector<double> appMs, floorMs, appScreensMs, floorScreensMs, appMiB, floorMiB;
    int engines = 0;
    for (int round = -1; round < rounds; ++round) {
        const std::optional<Start> ours = start(u"app"_s, scratch.filePath(u"app%1"_s.arg(round)),
                                                    scratch.filePath(u"cache"_s));
        const std::optional<Start> bare = start(u"floor"_s, scratch.filePath(u"floor%1"_s.arg(round)),
                                                    scratch.filePath(u"cache"_s));
        if (!ours || !bare) {
            std::fprintf(stderr, "a start showed no frame\n");
            return 1;
        }
        if (round < 0)
            continue;
        appMs.push_back(ours->firstFrameMs);
        floorMs.push_back(bare->firstFrameMs);
        appScreensMs.push_back(ours->screensMs);
        floorScreensMs.push_back(bare->screensMs);
        appMiB.push_back(ours->residentMiB);
        floorMiB.push_back(bare->residentMiB);
        engines = std::max(engines, ours->webEngineProcesses);
    }
    std::printf("First frame%s, medians of %d runs each:\n", load ? " with two busy processes" : "",
                rounds);
    std::printf("         first frame   screens drawn   resident two seconds later\n");
    std::printf("  app    %8.1f ms   %10.1f ms   %8.1f MiB\n", median(appMs), median(appScreensMs),
                median(appMiB));
    std::printf("  floor  %8.1f ms   %10.1f ms   %8.1f MiB\n", median(floorMs),
                median(floorScreensMs), median(floorMiB));
    std::printf("  ratio  %8.2fx     %10.2fx     %8.2fx   (web engine processes of the app: %d at most)\n",
                median(appMs) / median(floorMs), median(appScreensMs) / median(floorScreensMs),
                median(appMiB) / median(floorMiB), engines);
    return 0;
}
