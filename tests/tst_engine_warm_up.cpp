#include "platform/launch_request.h"
#include "player/player_state.h"
#include "player/player_view_io.h"
#include "player/web_engine_warm_up.h"
#include "shell/quillmoor_app.h"
#include "shell/running_app.h"
#include "shell/shortcuts.h"
#include "state/queue.h"
#include "state/state.h"
#include "support/app_harness.h"
#include "support/fixtures.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <unistd.h>

using namespace Qt::StringLiterals;

// What brings a Play near: done before the app starts, or on its window once it shows.
using Sign = std::function<void(RunningApp *app, const QString &link)>;
Q_DECLARE_METATYPE(Sign)

// The web engine starts when a Play may come, and only then. An engine once started runs until
// its process ends, so each case needs a process of its own: CTest runs one case per process,
// and a case that finds the engine already running here is skipped.
class TestEngineWarmUp : public QObject {
    Q_OBJECT

private slots:
    void init();
    void nothingToPlayStartsNothing();
    void aPlayToComeStartsTheEngine_data();
    void aPlayToComeStartsTheEngine();
    void linksOnTheCommandLineStartItBeforeTheFirstFrame();
    void aStartedPlayerGoesToItsPageOnly();
    void thePlayerJoinsTheWarmRenderer();

private:
    struct Process {
        qint64 parent = 0;
        bool engine = false;  // runs the web engine's helper program
    };
    // Every process now, by its id.
    static QHash<qint64, Process> processes();
    // The web engine's helper processes started by this one.
    static int engineProcesses();
    // The web engine's renderer processes under this one.
    static int renderers();
    // Returns once the app's window has shown its first frame and the app has taken it in.
    static void waitForFirstFrame(RunningApp &app);

    MediaServer m_media;
};

QHash<qint64, TestEngineWarmUp::Process> TestEngineWarmUp::processes()
{
    QHash<qint64, Process> found;
    for (const QString &pid : QDir(u"/proc"_s).entryList(QDir::Dirs)) {
        QFile stat(u"/proc/%1/stat"_s.arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (comm) state ppid ...": the command may hold spaces, the fields after it don't.
        const QByteArray line = stat.readAll();
        const QByteArray command = line.mid(line.indexOf('(') + 1);
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        found.insert(pid.toLongLong(),
                     {fields.value(1).toLongLong(), command.startsWith("QtWebEngineProc")});
    }
    return found;
}

int TestEngineWarmUp::engineProcesses()
{
    const QHash<qint64, Process> all = processes();
    return int(std::count_if(all.cbegin(), all.cend(), [](const Process &process) {
        return process.engine && process.parent == getpid();
    }));
}

int TestEngineWarmUp::renderers()
{
    // The zygote forks the renderers, which keep its command line: they are the engine's
    // processes whose parent is one of its zygotes, started by this process.
    const QHash<qint64, Process> all = processes();
    return int(std::count_if(all.cbegin(), all.cend(), [&all](const Process &process) {
        const Process zygote = all.value(process.parent);
        return process.engine && zygote.engine && zygote.parent == getpid();
    }));
}

void TestEngineWarmUp::waitForFirstFrame(RunningApp &app)
{
    std::unique_ptr<QSignalSpy> frames;
    app.whenWindowMade([&frames](QQuickWindow *window) {
        frames = std::make_unique<QSignalSpy>(window, &QQuickWindow::frameSwapped);
    });
    QTRY_VERIFY_WITH_TIMEOUT(frames && !frames->isEmpty(), 20000);
    // What the first frame set off.
    QCoreApplication::processEvents();
}

void TestEngineWarmUp::init()
{
    QFile::remove(PreferenceStore::defaultPath());
    if (engineProcesses() > 0)
        QSKIP("the web engine already runs in this process: run each case on its own, as CTest does");
}

void TestEngineWarmUp::nothingToPlayStartsNothing()
{
    RunningApp app;
    waitForFirstFrame(app);
    QCOMPARE(engineProcesses(), 0);
    QCOMPARE(app.root().router()->top(), Router::Route::Home);
}

void TestEngineWarmUp::aPlayToComeStartsTheEngine_data()
{
    QTest::addColumn<Sign>("before");  // done before the app starts
    QTest::addColumn<Sign>("after");   // done once its first frame shows

    const Sign nothing = [](RunningApp *, const QString &) {};
    const auto onHome = [](RunningApp *app, const QString &objectName) {
        auto *stack = app->window()->findChild<QQuickItem *>(u"screens"_s);
        auto *screen = stack->property("currentItem").value<QQuickItem *>();
        return AppHarness::findItem(screen, objectName);
    };
    QTest::newRow("a link on the clipboard")
        << Sign([](RunningApp *, const QString &link) {
               QGuiApplication::clipboard()->setText(link);
           })
        << nothing;
    QTest::newRow("a restored queue")
        << Sign([](RunningApp *, const QString &link) {
               PreferenceStore prefs(PreferenceStore::defaultPath());
               prefs.open();
               StateContainer state(prefs);
               state.queueProvider().start({link});
               prefs.flush();
           })
        << nothing;
    QTest::newRow("text typed in the link field")
        << nothing << Sign([onHome](RunningApp *app, const QString &) {
               QQuickItem *field = onHome(app, u"homeField"_s);
               field->property("area").value<QQuickItem *>()->forceActiveFocus();
               QTest::keyClick(app->window(), Qt::Key_H);
           });
    QTest::newRow("the pointer over Play")
        << nothing << Sign([onHome](RunningApp *app, const QString &) {
               QQuickItem *play = onHome(app, u"playButton"_s);
               QTest::mouseMove(app->window(),
                                play->mapToScene(QPointF(play->width() / 2, play->height() / 2))
                                    .toPoint());
           });
    QTest::newRow("a drag entering the window")
        << nothing << Sign([](RunningApp *app, const QString &link) {
               QMimeData data;
               data.setText(link);
               QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, {});
               QCoreApplication::sendEvent(app->window(), &enter);
               QDragLeaveEvent leave;
               QCoreApplication::sendEvent(app->window(), &leave);
           });
}

void TestEngineWarmUp::aPlayToComeStartsTheEngine()
{
    QFETCH(Sign, before);
    QFETCH(Sign, after);
    const QString link = m_media.url(u"clip-3s.webm"_s).toString();
    before(nullptr, link);
    RunningApp app;
    // The engine's start holds this thread: it waits for the frame that shows the screens,
    // which are made after the first.
    std::optional<int> enginesWhenScreensShown;
    app.whenWindowMade([&](QQuickWindow *window) {
        QObject::connect(window, &QQuickWindow::frameSwapped, window,
                         [&, window, screensMade = false]() mutable {
            if (screensMade && !enginesWhenScreensShown)
                enginesWhenScreensShown = engineProcesses();
            auto *stack = window->findChild<QQuickItem *>(u"screens"_s);
            screensMade = stack->property("currentItem").value<QQuickItem *>();
        }, Qt::QueuedConnection);
    });
    waitForFirstFrame(app);
    after(&app, link);
    QTRY_VERIFY_WITH_TIMEOUT(engineProcesses() > 0, 20000);
    QCOMPARE(enginesWhenScreensShown, std::optional(0));
    // Nothing played for it.
    QCOMPARE(app.root().router()->top(), Router::Route::Home);
}

void TestEngineWarmUp::linksOnTheCommandLineStartItBeforeTheFirstFrame()
{
    RunningApp app(parseLaunchArguments({u"quillmoor"_s, m_media.url(u"clip-3s.webm"_s).toString()}));
    QVERIFY(engineProcesses() > 0);
    waitForFirstFrame(app);
}

// A player started on a page goes to a screen of that page only; any other closes it.
void TestEngineWarmUp::aStartedPlayerGoesToItsPageOnly()
{
    QQmlApplicationEngine engine;
    engine.addImportPath(u"qrc:/qt/qml"_s);
    const QUrl base(u"http://127.0.0.1:9"_s);
    const auto pageOf = [this, &base](const QString &file) {
        return playerPageUrl(base, parseLink(m_media.url(file).toString()));
    };
    const QUrl page = pageOf(u"clip-3s.webm"_s);
    WebEngineWarmUp warmUp(base);
    warmUp.startPlayer(engine, page);
    QCOMPARE(warmUp.takeStartedPlayer(pageOf(u"clip-60s.webm"_s)), nullptr);
    QCOMPARE(warmUp.takeStartedPlayer(page), nullptr);

    warmUp.startPlayer(engine, page);
    const std::unique_ptr<QQuickItem> taken(warmUp.takeStartedPlayer(page));
    QVERIFY(taken);
    QCOMPARE(taken->property("pageUrl").toUrl(), page);
    QVERIFY(taken->property("held").toBool());
    QCOMPARE(warmUp.takeStartedPlayer(page), nullptr);
}

// The spare page's renderer is the one the first player page uses: the Play starts none.
void TestEngineWarmUp::thePlayerJoinsTheWarmRenderer()
{
    QGuiApplication::clipboard()->setText(m_media.url(u"clip-3s.webm"_s).toString());
    RunningApp app;
    waitForFirstFrame(app);
    QTRY_COMPARE_WITH_TIMEOUT(renderers(), 1, 20000);

    app.root().shortcuts()->trigger(Shortcuts::PastePlay);
    const auto shown = [&app]() -> PlayerState * {
        auto *screen = app.window()->findChild<QQuickItem *>(u"playerScreen"_s);
        return screen ? screen->property("player").value<PlayerState *>() : nullptr;
    };
    QTRY_VERIFY_WITH_TIMEOUT(shown() && !shown()->loading() && shown()->playing(), 30000);
    QCOMPARE(renderers(), 1);
}

int main(int argc, char *argv[])
{
    QtWebEngineQuick::initialize();
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(u"quillmoor"_s);
    TestEngineWarmUp test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_engine_warm_up.moc"
