// Start-up to the first frame as whole processes, beside the floor in the same run: a bare Qt
// Quick window with one Material button that links and initialises the web engine the same
// way the app must. App and floor run in alternation (one warm-up run each first), each on a
// fresh profile with nothing to play (the compiled shaders kept in a cache they share, as on a
// user's machine); every run is timed from its spawn to its first frame.
//   bench_startup [--load] [rounds]   the comparison, 7 rounds by default; --load runs two
//                                     busy processes beside it, one per core of this machine
//   bench_startup app|floor           one run: at the first frame it prints the time since
//                                     main() began, then, two seconds later, the resident
//                                     memory and how many web engine processes run
// It prints the medians of the time to the first frame and of the memory two seconds later
// (the app warms nothing when there is nothing to play: no web engine process may run), and
// their ratios. It needs a display (DISPLAY, or QT_QPA_PLATFORM=offscreen).
#include "child_process.h"
#include "shell/running_app.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>
#include <cstdio>
#include <memory>
#include <optional>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// One start: the app's or the floor's window, reported as the header says.
int runOnce(int argc, char *argv[], bool floor)
{
    QElapsedTimer clock;
    clock.start();
    QtWebEngineQuick::initialize();
    QGuiApplication application(argc, argv);

    // Only the kind that runs makes its QML engine.
    std::unique_ptr<RunningApp> app;
    std::optional<QQmlApplicationEngine> bare;
    QQuickWindow *window = nullptr;
    if (floor) {
        QQuickStyle::setStyle(u"Material"_s);
        bare.emplace();
        bare->loadData("import QtQuick\nimport QtQuick.Controls\n"
                       "ApplicationWindow { visible: true; width: 960; height: 760\n"
                       "  Button { anchors.centerIn: parent; text: \"Play\" } }");
        window = qobject_cast<QQuickWindow *>(bare->rootObjects().value(0));
    } else {
        app = std::make_unique<RunningApp>();
        window = app->window();
    }
    if (!window)
        return 1;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&clock] {
        std::printf("first frame: %lld ms\n", static_cast<long long>(clock.elapsed()));
        std::fflush(stdout);
        QTimer::singleShot(2000, qApp, [] {
            std::printf("settled: %.1f MiB resident, %d web engine processes\n",
                        treeResidentMiB(getpid()), webEngineProcessesUnder(getpid()));
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    }, Qt::SingleShotConnection);
    return application.exec();
}

struct Start {
    double firstFrameMs = 0;
    double residentMiB = 0;
    int webEngineProcesses = 0;
};

std::optional<Start> start(const QString &mode, const QString &scratch, const QString &cache)
{
    ChildProcess child(QCoreApplication::applicationFilePath(), {mode},
                       freshProfile(QProcessEnvironment::systemEnvironment(), scratch, cache));
    if (!child.waitForLine("first frame:"))
        return std::nullopt;
    Start result{nowMs() - child.startedAt()};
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

    std::vector<double> appMs, floorMs, appMiB, floorMiB;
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
        appMiB.push_back(ours->residentMiB);
        floorMiB.push_back(bare->residentMiB);
        engines = std::max(engines, ours->webEngineProcesses);
    }
    std::printf("First frame%s, medians of %d runs each:\n", load ? " with two busy processes" : "",
                rounds);
    std::printf("  app    %7.1f ms   %6.1f MiB resident two seconds later\n", median(appMs),
                median(appMiB));
    std::printf("  floor  %7.1f ms   %6.1f MiB\n", median(floorMs), median(floorMiB));
    std::printf("  ratio  %7.2fx     %6.2fx   (web engine processes of the app: %d at most)\n",
                median(appMs) / median(floorMs), median(appMiB) / median(floorMiB), engines);
    return 0;
}
