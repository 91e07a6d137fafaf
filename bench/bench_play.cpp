// From a Play to the page's first "playing", beside the floor: a bare web view started from
// nothing on the same player page and clip (the page and a 60 s clip served on loopback by the
// process itself, as the app serves its own page). Every run is a process of its own on a fresh
// profile (the compiled shaders kept in a cache they share, as on a user's machine); the kinds
// run in alternation, one warm-up run each first.
//   bench_play [rounds]    rounds of each, 5 by default:
//     - `quillmoor <link>` from nothing: the app's own start path (RunningApp with the link as
//       the command line's request), timed from the process's spawn;
//     - the first Play of a run: the app up for 6 s on the home screen with the link on the
//       clipboard (its banner shown), then Ctrl+V, timed from the key;
//     - a later Play: back home, another link on the clipboard, Ctrl+V, timed from the key;
//     - the floor, timed from the process's spawn.
//   bench_play --quiet [seconds] [rounds]    CPU time of the process and every process under
//     it (the web engine's) over `seconds` (30 by default), 5 rounds: the home screen with
//     nothing to play, a video paused, a video playing, and the floor playing the same clip.
// "playing" is the page's own event: the player's state stops loading with the video playing
// (the app's playing flag turns on as soon as a page is asked for). Needs a display (DISPLAY,
// or QT_QPA_PLATFORM=offscreen).
#include "child_process.h"
#include "player/player_state.h"
#include "service/quillmoor_service.h"
#include "shell/quillmoor_app.h"
#include "shell/running_app.h"
#include "shell/shortcuts.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>
#include <cstdio>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A line on standard output, for the process that started this one.
void say(const QByteArray &line)
{
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

// What the floor's page calls when its video plays.
class Reporter : public QObject {
    Q_OBJECT

public:
    Q_INVOKABLE void say(const QString &line) { ::say(line.toUtf8()); }
};

// The bare web view on the player page; it says "playing" when the page's video plays, as
// seen by a listener on the page's own "playing" event.
const char floorWindow[] = R"qml(import QtQuick
import QtWebEngine
Window {
    required property url page
    required property QtObject reporter
    visible: true; width: 960; height: 760
    WebEngineView {
        anchors.fill: parent
        settings.playbackRequiresUserGesture: false
        onJavaScriptConsoleMessage: (level, message) => { if (message === "bench:playing") reporter.say("playing") }
        Component.onCompleted: {
            const watch = WebEngine.script()
            watch.name = "bench"
            watch.sourceCode = "document.addEventListener('playing', () => console.log('bench:playing'), { capture: true, once: true })"
            watch.injectionPoint = WebEngineScript.DocumentCreation
            watch.worldId = WebEngineScript.MainWorld
            userScripts.insert(watch)
            url = page
        }
    }
})qml";

// Calls `then` once, when the player screen's page first says that its video plays: at once when
// it said so before its screen was pushed, as the window's first screen can hear its page while it
// is made.
void whenPagePlays(RunningApp &app, const std::function<void()> &then)
{
    auto *watcher = new QObject(app.window());
    const auto check = [&app, watcher, then] {
        auto *stack = app.window()->findChild<QQuickItem *>(u"screens"_s);
        auto *screen = stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
        auto *player = screen ? screen->property("player").value<PlayerState *>() : nullptr;
        if (!player || watcher->property("watching").value<QObject *>() == player)
            return;
        watcher->setProperty("watching", QVariant::fromValue<QObject *>(player));
        const auto playing = [player, watcher, then] {
            if (player->loading() || !player->playing() || !player->error().isEmpty())
                return;
            watcher->deleteLater();
            QObject::disconnect(player, nullptr, watcher, nullptr);
            then();
        };
        QObject::connect(player, &PlayerState::loadingChanged, watcher, playing);
        playing();
    };
    QObject::connect(app.root().router(), &Router::stackChanged, watcher, check,
                     Qt::QueuedConnection);
    // The screens are made once the window's first frame is up, and pushed as made.
    QObject::connect(app.window(), &QQuickWindow::frameSwapped, watcher, check,
                     Qt::QueuedConnection);
    if (auto *stack = app.window()->findChild<QQuickItem *>(u"screens"_s))
        QObject::connect(stack, &QQuickItem::childrenChanged, watcher, check, Qt::QueuedConnection);
    check();
}

// One run of a kind, as a process of its own. `arguments`: the kind, then its options.
int runOnce(int argc, char *argv[])
{
    QtWebEngineQuick::initialize();
    QGuiApplication application(argc, argv);
    const QString kind = application.arguments().value(1);
    const bool pause = application.arguments().contains(u"--pause"_s);

    QHttpServer media;
    media.route(u"/clip.webm"_s, [] {
        return QHttpServerResponse::fromFile(QString::fromUtf8(QUILLMOOR_FIXTURES "/clip-60s.webm"));
    });
    const QString clip = u"http://127.0.0.1:%1/clip.webm"_s.arg(media.listen(QHostAddress::LocalHost));

    if (kind == u"floor") {
        QuillmoorService pages;
        pages.listen();
        Reporter reporter;
        QQmlApplicationEngine bare;
        bare.setInitialProperties(
            {{u"page"_s, QUrl(pages.baseUrl().toString() + u"/player?p=video&src="_s
                              + QString::fromLatin1(QUrl::toPercentEncoding(clip)))},
             {u"reporter"_s, QVariant::fromValue<QObject *>(&reporter)}});
        bare.loadData(floorWindow);
        return application.exec();
    }

    QElapsedTimer clock;
    std::unique_ptr<RunningApp> app;
    if (kind == u"launch") {
        app = std::make_unique<RunningApp>(LaunchRequest{{clip}, {}, {}});
        app->waitForWindow();
        whenPagePlays(*app, [&app, pause] {
            say("playing");
            if (!pause)
                return;
            auto *screen = app->window()->findChild<QQuickItem *>(u"playerScreen"_s);
            screen->property("player").value<PlayerState *>()->toggle();
            say("paused");
        });
    } else if (kind == u"home") {
        app = std::make_unique<RunningApp>();
        app->whenWindowMade([](QQuickWindow *window) {
            QObject::connect(window, &QQuickWindow::frameSwapped, window, [] { say("home"); },
                             Qt::SingleShotConnection);
        });
    } else if (kind == u"app") {
        // The link waits on the clipboard, as copied before the app started.
        QGuiApplication::clipboard()->setText(clip);
        app = std::make_unique<RunningApp>();
        QuillmoorApp &root = app->root();
        const auto press = [&root, &clock] {
            clock.start();
            root.shortcuts()->trigger(Shortcuts::PastePlay);
        };
        QTimer::singleShot(6000, &application, [&] {
            whenPagePlays(*app, [&] {
                say("first: " + QByteArray::number(clock.elapsed()) + " ms");
                root.router()->go(Router::Route::Home);
                QGuiApplication::clipboard()->setText(clip + u"?later"_s);
                QTimer::singleShot(1000, &application, [&] {
                    whenPagePlays(*app, [&] {
                        say("later: " + QByteArray::number(clock.elapsed()) + " ms");
                    });
                    press();
                });
            });
            press();
        });
    } else {
        std::fprintf(stderr, "usage: bench_play [rounds] | --quiet [seconds] [rounds]\n");
        return 2;
    }
    return application.exec();
}

// Milliseconds from the spawn of a run to its line, or the number the line carries.
std::optional<double> timeTo(ChildProcess &child, const QByteArray &prefix, bool fromSpawn)
{
    const std::optional<QByteArray> line = child.waitForLine(prefix);
    if (!line)
        return std::nullopt;
    return fromSpawn ? nowMs() - child.startedAt() : line->mid(prefix.size()).trimmed().split(' ')[0].toDouble();
}

void printRatio(const char *name, const std::vector<double> &ours, const std::vector<double> &floor)
{
    std::printf("  %-34s %7.1f ms   %5.2fx the floor\n", name, median(ours),
                median(ours) / median(floor));
}

int comparePlays(int rounds)
{
    QTemporaryDir scratch;
    const QString self = QCoreApplication::applicationFilePath();
    int run = 0;
    const auto start = [&](const QStringList &arguments) {
        return std::make_unique<ChildProcess>(
            self, arguments,
            freshProfile(QProcessEnvironment::systemEnvironment(),
                         scratch.filePath(QString::number(run++)), scratch.filePath(u"cache"_s)));
    };
    std::vector<double> floor, launch, first, later;
    for (int round = -1; round < rounds; ++round) {
        auto bare = start({u"floor"_s});
        const std::optional<double> floorMs = timeTo(*bare, "playing", true);
        bare.reset();
        auto launched = start({u"launch"_s});
        const std::optional<double> launchMs = timeTo(*launched, "playing", true);
        launched.reset();
        auto app = start({u"app"_s});
        const std::optional<double> firstMs = timeTo(*app, "first:", false);
        const std::optional<double> laterMs = timeTo(*app, "later:", false);
        app.reset();
        if (!floorMs || !launchMs || !firstMs || !laterMs) {
            std::fprintf(stderr, "a run did not play\n");
            return 1;
        }
        if (round < 0)
            continue;
        floor.push_back(*floorMs);
        launch.push_back(*launchMs);
        first.push_back(*firstMs);
        later.push_back(*laterMs);
        std::fprintf(stderr, "round %d: floor %.0f, launch %.0f, first %.0f, later %.0f ms\n",
                     round + 1, *floorMs, *launchMs, *firstMs, *laterMs);
    }
    std::printf("To the first \"playing\", medians of %d runs each:\n", rounds);
    std::printf("  %-34s %7.1f ms\n", "floor: a bare web view from nothing", median(floor));
    printRatio("quillmoor <link> from nothing", launch, floor);
    printRatio("first Play (Ctrl+V, link waiting)", first, floor);
    printRatio("later Play (Ctrl+V)", later, floor);
    return 0;
}

// Percent of one core used by a run and its processes over `seconds`, once it said `ready`.
std::optional<double> cpuPercent(ChildProcess &child, const QByteArray &ready, int seconds)
{
    if (!child.waitForLine(ready))
        return std::nullopt;
    // The last frames of the screen's entrance are not part of its rest.
    QThread::sleep(1);
    const double before = treeCpuMs(child.pid());
    const double start = nowMs();
    QThread::sleep(seconds);
    return 100 * (treeCpuMs(child.pid()) - before) / (nowMs() - start);
}

int compareQuiet(int seconds, int rounds)
{
    QTemporaryDir scratch;
    const QString self = QCoreApplication::applicationFilePath();
    struct Kind {
        const char *name;
        QStringList arguments;
        QByteArray ready;
        std::vector<double> percent;
    };
    std::vector<Kind> kinds{{"home screen, nothing to play", {u"home"_s}, "home", {}},
                            {"a video paused", {u"launch"_s, u"--pause"_s}, "paused", {}},
                            {"a video playing", {u"launch"_s}, "playing", {}},
                            {"floor: bare web view playing", {u"floor"_s}, "playing", {}}};
    int run = 0;
    for (int round = 0; round < rounds; ++round) {
        for (Kind &kind : kinds) {
            ChildProcess child(self, kind.arguments,
                               freshProfile(QProcessEnvironment::systemEnvironment(),
                                            scratch.filePath(QString::number(run++)),
                                            scratch.filePath(u"cache"_s)));
            const std::optional<double> percent = cpuPercent(child, kind.ready, seconds);
            if (!percent) {
                std::fprintf(stderr, "%s: no run\n", kind.name);
                return 1;
            }
            kind.percent.push_back(*percent);
            std::fprintf(stderr, "round %d: %s %.2f %%\n", round + 1, kind.name, *percent);
        }
    }
    std::printf("CPU over %d s (the process and its web engine processes), medians of %d runs:\n",
                seconds, rounds);
    for (const Kind &kind : kinds)
        std::printf("  %-34s %6.2f %% of one core\n", kind.name, median(kind.percent));
    std::printf("  playing: %.2fx the floor\n", median(kinds[2].percent) / median(kinds[3].percent));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const QString first = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    bool isNumber = false;
    first.toInt(&isNumber);
    if (!first.isEmpty() && !isNumber && first != u"--quiet")
        return runOnce(argc, argv);

    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (first == u"--quiet")
        return compareQuiet(std::max(1, arguments.value(2, u"30"_s).toInt()),
                            std::max(1, arguments.value(3, u"5"_s).toInt()));
    return comparePlays(std::max(1, arguments.value(1, u"5"_s).toInt()));
}

#include "bench_play.moc"
