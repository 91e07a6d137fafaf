#include "platform/launch_request.h"
#include "shell/quillmoor_app.h"
#include "shell/running_app.h"
#include "shell/shortcuts.h"
#include "state/queue.h"
#include "state/router.h"
#include "notify/notify.h"
#include "state/state.h"
#include "support/app_harness.h"
#include "support/fixtures.h"

#include <QClipboard>
#include <QPointer>
#include <QSignalSpy>
#include <QFile>
#include <algorithm>
#include <optional>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTest>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

using namespace Qt::StringLiterals;

using Way = std::function<void(RunningApp &app, const QString &link)>;
// Lets a function travel as a test data column, so each row of onePlayerAtATime can bring its own
// way to open the player.
Q_DECLARE_METATYPE(Way)

// The app as the program runs it, on this test's own profile and display: what a start's
// command line, a later start's request and a drop onto the window do.
class TestRunningApp : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void startWithLinksPlaysThem();
    void startOpensItsRoute_data();
    void startOpensItsRoute();
    void laterStartOpensItsRoute_data();
    void laterStartOpensItsRoute();
    void laterStartWhilePlayingQueuesBehind();
    void minimisingPausesThePlayer();
    void aPlayAnimatesNothing();
    void dropOntoTheWindow_data();
    void dropOntoTheWindow();
    void onePlayerAtATime_data();
    void onePlayerAtATime();

private:
    QString clip(const QString &name) const { return m_media.url(name).toString(); }
    static QList<Router::Route> stack(RunningApp &app) { return app.root().router()->stack(); }
    static QStringList queue(RunningApp &app) { return app.root().queue()->items(); }
    // The player screens alive, shown or covered, and the web views they hold.
    static QList<QObject *> players(RunningApp &app);
    static QList<QObject *> webViews(RunningApp &app);
    // Clicks an item of the top screen, by object name.
    static void click(RunningApp &app, const QString &objectName);
    // Counts the screens that the window's first frame drew into `depth`.
    static void watchFirstFrame(RunningApp &app, std::optional<int> &depth);

    // Shared by all tests. It is checked once in initTestCase(), whose failure keeps the rest from
    // running.
    MediaServer m_media;
};

void TestRunningApp::initTestCase()
{
    QVERIFY(m_media.listening());
}

// Also runs before each data row, and before that row's RunningApp is made. The result of remove()
// is ignored, since a file that is not there is just as good.
void TestRunningApp::init()
{
    // Every test starts on an empty profile.
    QFile::remove(PreferenceStore::defaultPath());
}

void TestRunningApp::startWithLinksPlaysThem()
{
    RunningApp app(parseLaunchArguments({u"quillmoor"_s, clip(u"clip-3s.webm"_s),
                                         u"and "_s + clip(u"clip-60s.webm"_s)}));
    std::optional<int> firstFrameScreens;
    watchFirstFrame(app, firstFrameScreens);
    QTRY_COMPARE(queue(app), QStringList({clip(u"clip-3s.webm"_s), clip(u"clip-60s.webm"_s)}));
    QTRY_COMPARE(stack(app), QList({Router::Route::Home, Router::Route::Player}));

    // The window's first frame is its bare background; the screens are made after it, the
    // player first: the home screen under it only once gone back to. The keys reach them.
    auto *screens = app.waitForWindow()->findChild<QQuickItem *>(u"screens"_s);
    QTRY_COMPARE_WITH_TIMEOUT(screens->property("depth").toInt(), 2, 20000);
    QCOMPARE(firstFrameScreens, std::optional(0));
    auto *shown = screens->property("currentItem").value<QQuickItem *>();
    QCOMPARE(shown->objectName(), u"playerScreen"_s);
    QVERIFY(shown->isVisible());
    // It shows the player started with the app, the only one, and hears what its page said
    // before the screen was made.
    auto *player = shown->property("player").value<PlayerState *>();
    QVERIFY(player->startedView());
    QCOMPARE(webViews(app).size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(player->duration() > 0, 20000);
    QVERIFY(!app.window()->findChild<QQuickItem *>(u"homeScreen"_s));
    app.window()->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(app.window(), 20000));
    QTRY_VERIFY(screens->hasActiveFocus());
    // Once the first video ends, the next one plays in a player of its own.
    QTRY_COMPARE_WITH_TIMEOUT(app.root().queue()->index(), 1, 20000);
    QTRY_VERIFY(!player->startedView());
    QTRY_COMPARE(webViews(app).size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!player->loading() && player->playing(), 20000);
    // Gone back home, the player screen goes, and its player with it.
    app.root().router()->back();
    QTRY_COMPARE(stack(app), QList{Router::Route::Home});
    QTRY_COMPARE(screens->property("currentItem").value<QQuickItem *>()->objectName(), u"homeScreen"_s);
    QTRY_VERIFY(players(app).isEmpty());
    QTRY_VERIFY(webViews(app).isEmpty());
}

void TestRunningApp::startOpensItsRoute_data()
{
    laterStartOpensItsRoute_data();
}

void TestRunningApp::startOpensItsRoute()
{
    QFETCH(QStringList, arguments);
    QFETCH(QList<Router::Route>, stack);
    RunningApp app(parseLaunchArguments(QStringList{u"quillmoor"_s} + arguments));
    std::optional<int> firstFrameScreens;
    watchFirstFrame(app, firstFrameScreens);
    QCOMPARE(TestRunningApp::stack(app), stack);
    // Its screens are made after the window's first frame.
    auto *screens = app.waitForWindow()->findChild<QQuickItem *>(u"screens"_s);
    QTRY_COMPARE_WITH_TIMEOUT(screens->property("depth").toInt(), int(stack.size()), 20000);
    QCOMPARE(firstFrameScreens, std::optional(0));
    const QPointer shown = screens->property("currentItem").value<QQuickItem *>();
    QVERIFY(shown->isVisible());
    // Made by the window, it goes once it leaves the stack, like the screens the stack makes.
    app.root().router()->go(Router::Route::History);
    QTRY_COMPARE(screens->property("currentItem").value<QQuickItem *>()->objectName(), u"historyScreen"_s);
    QTRY_VERIFY(!shown);
}

void TestRunningApp::laterStartOpensItsRoute_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QList<Router::Route>>("stack");
    QTest::newRow("queue") << QStringList{u"--queue"_s} << QList{Router::Route::Home, Router::Route::Queue};
    QTest::newRow("paste") << QStringList{u"--paste"_s} << QList{Router::Route::Home, Router::Route::Paste};
    // A later start without arguments opens no screen; it only brings the window back.
    QTest::newRow("nothing") << QStringList{} << QList{Router::Route::Home};
}

void TestRunningApp::laterStartOpensItsRoute()
{
    QFETCH(QStringList, arguments);
    QFETCH(QList<Router::Route>, stack);
    RunningApp app;
    QVERIFY(QTest::qWaitForWindowExposed(app.waitForWindow()));
    app.window()->showMinimized();
    QTRY_COMPARE(app.window()->visibility(), QWindow::Minimized);

    app.receive(parseLaunchArguments(QStringList{u"quillmoor"_s} + arguments));
    QCOMPARE(TestRunningApp::stack(app), stack);
    QTRY_VERIFY(app.window()->visibility() != QWindow::Minimized);
    QVERIFY(queue(app).isEmpty());
}

void TestRunningApp::laterStartWhilePlayingQueuesBehind()
{
    RunningApp app(parseLaunchArguments({u"quillmoor"_s, clip(u"clip-60s.webm"_s)}));
    // The request has to arrive while something plays, so this waits for playback, and the
    // 60-second clip leaves time for the rest.
    QTRY_VERIFY(app.root().playing()->value());

    app.receive(parseLaunchArguments({u"quillmoor"_s, clip(u"clip-3s.webm"_s)}));
    QTRY_COMPARE(queue(app), QStringList({clip(u"clip-60s.webm"_s), clip(u"clip-3s.webm"_s)}));
    // The new link went behind the current one, and the position did not move.
    QCOMPARE(app.root().queue()->index(), 0);
}

void TestRunningApp::minimisingPausesThePlayer()
{
    RunningApp app(parseLaunchArguments({u"quillmoor"_s, clip(u"clip-60s.webm"_s)}));
    QTRY_VERIFY(app.root().playing()->value());

    app.waitForWindow()->showMinimized();
    QTRY_VERIFY(!app.root().playing()->value()); // the page itself reports the pause
}

void TestRunningApp::dropOntoTheWindow_data()
{
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("plays");
    // LINK is replaced by the clip's address in the test body. This row gives the link both as a
    // URL and as text, and it must still be queued only once.
    QTest::newRow("a link") << QList<QUrl>{QUrl(u"LINK"_s)} << u"LINK"_s << true;
    QTest::newRow("text holding a link") << QList<QUrl>{} << u"look: LINK !"_s << true;
    QTest::newRow("a local file") << QList<QUrl>{QUrl(u"file:///tmp/clip-3s.webm"_s)} << QString()
                                  << false;
    QTest::newRow("text without a link") << QList<QUrl>{} << u"just words"_s << false;
}

void TestRunningApp::dropOntoTheWindow()
{
    QFETCH(QList<QUrl>, urls);
    QFETCH(QString, text);
    QFETCH(bool, plays);
    const QString link = clip(u"clip-3s.webm"_s);
    for (QUrl &url : urls) {
        if (url.toString() == u"LINK")
            url = QUrl(link);
    }
    text.replace(u"LINK"_s, link);

    RunningApp app;
    QVERIFY(QTest::qWaitForWindowExposed(app.waitForWindow()));
    app.root().drop(urls, text);
    if (plays) {
        QTRY_COMPARE(queue(app), QStringList{link});
        QTRY_COMPARE(stack(app), QList({Router::Route::Home, Router::Route::Player}));
    } else {
        // A later drop that does play shows that the earlier one was handled and dropped.
        app.root().drop({QUrl(link)}, {});
        QTRY_COMPARE(queue(app), QStringList{link});
        QCOMPARE(stack(app), QList({Router::Route::Home, Router::Route::Player}));
    }
}

// The player comes in at once, and nothing animates on the way: no transition, and no spinner
// for a link that needs no waiting. Their frames would hold the thread and the processor that
// the player's page loads on.
void TestRunningApp::aPlayAnimatesNothing()
{
    RunningApp app;
    QVERIFY(QTest::qWaitForWindowExposed(app.waitForWindow()));
    auto *screens = app.window()->findChild<QQuickItem *>(u"screens"_s);
    QTRY_VERIFY(screens->property("currentItem").value<QQuickItem *>());
    QTRY_VERIFY(!screens->property("busy").toBool());
    QQuickItem *card = AppHarness::findItem(screens->property("currentItem").value<QQuickItem *>(),
                                            u"pastePlayCard"_s);
    QVERIFY(card);
    const QList<QQuickItem *> spinners = card->findChildren<QQuickItem *>();
    const auto spinner = std::find_if(spinners.begin(), spinners.end(), [](QQuickItem *item) {
        return item->inherits("QQuickBusyIndicator");
    });
    QVERIFY(spinner != spinners.end());

    QSignalSpy transitions(screens, SIGNAL(busyChanged()));
    QSignalSpy spins(*spinner, SIGNAL(runningChanged()));
    QGuiApplication::clipboard()->setText(clip(u"clip-60s.webm"_s));
    app.root().shortcuts()->trigger(Shortcuts::PastePlay);
    QTRY_VERIFY_WITH_TIMEOUT(app.root().playing()->value(), 30000);
    QCOMPARE(stack(app), QList({Router::Route::Home, Router::Route::Player}));
    QCOMPARE(transitions.count(), 0);
    QCOMPARE(spins.count(), 0);

    // Other screens slide in; back to the player comes at once again.
    app.root().router()->push(Router::Route::History);
    QTRY_COMPARE(transitions.count(), 2);
    app.root().router()->pop();
    QCOMPARE(screens->property("currentItem").value<QObject *>()->objectName(), u"playerScreen"_s);
    QCOMPARE(screens->property("busy").toBool(), false);
    QCOMPARE(transitions.count(), 2);
}

void TestRunningApp::watchFirstFrame(RunningApp &app, std::optional<int> &depth)
{
    app.whenWindowMade([&depth](QQuickWindow *window) {
        auto *screens = window->findChild<QQuickItem *>(u"screens"_s);
        QObject::connect(window, &QQuickWindow::afterSynchronizing, window, [&depth, screens] {
            // This thread waits while the render thread synchronises.
            if (!depth)
                depth = screens->property("depth").toInt();
        }, Qt::DirectConnection);
    });
}

QList<QObject *> TestRunningApp::players(RunningApp &app)
{
    // Searches the whole object tree under the window, so a player hidden under another screen is
    // found too.
    return app.window()->findChildren<QObject *>(u"playerScreen"_s);
}

QList<QObject *> TestRunningApp::webViews(RunningApp &app)
{
    QList<QObject *> views;
    for (QObject *object : app.window()->findChildren<QObject *>()) {
        // Compares by class name, because the web view's C++ class is in a private Qt header.
        if (object->inherits("QQuickWebEngineView"))
            views.append(object);
    }
    return views;
}

void TestRunningApp::click(RunningApp &app, const QString &objectName)
{
    auto *stack = app.window()->findChild<QQuickItem *>(u"screens"_s);
    // What a user can click: the screens are made after the window's first frame.
    QTRY_VERIFY_WITH_TIMEOUT(stack->property("currentItem").value<QQuickItem *>(), 20000);
    QTRY_VERIFY(!stack->property("busy").toBool());
    auto *screen = stack->property("currentItem").value<QQuickItem *>();
    QVERIFY(screen);
    // A list's rows come with the screen's first layout.
    QQuickItem *item = nullptr;
    QTRY_VERIFY2((item = AppHarness::findItem(screen, objectName)), qPrintable(objectName));
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(app.window(), Qt::LeftButton, {}, centre.toPoint());
}

void TestRunningApp::onePlayerAtATime_data()
{
    QTest::addColumn<Router::Route>("cover");  // the screen over the player
    QTest::addColumn<Way>("way");               // how the player is opened again
    QTest::addColumn<bool>("sameLink");         // the queue's current link stays

    QTest::newRow("a later start with a link") << Router::Route::Queue
        << Way([](RunningApp &app, const QString &link) {
               app.receive(parseLaunchArguments({u"quillmoor"_s, link}));
           }) << true;
    QTest::newRow("a drop") << Router::Route::Settings
        << Way([](RunningApp &app, const QString &link) { app.root().drop({QUrl(link)}, {}); })
        << true;
    QTest::newRow("a tap on the playing link in the history") << Router::Route::History
        << Way([](RunningApp &app, const QString &) { click(app, u"linkTile1"_s); }) << true;
    QTest::newRow("the queue screen's Play queue") << Router::Route::Queue
        << Way([](RunningApp &app, const QString &) { click(app, u"playQueueButton"_s); }) << true;
    QTest::newRow("a tap on the paused notice") << Router::Route::History
        << Way([](RunningApp &, const QString &) { Notify::instance().onNotificationTap(Notify::pausedId, {}); })
        << true;
    QTest::newRow("a tap on another link in the queue") << Router::Route::Queue
        << Way([](RunningApp &app, const QString &) { click(app, u"queueRow1"_s); }) << false;
}

// Whatever opens the player while one exists returns to it; the same link keeps its page, so
// the video goes on playing, and there is never a second player.
void TestRunningApp::onePlayerAtATime()
{
    QFETCH(Router::Route, cover);
    QFETCH(Way, way);
    QFETCH(bool, sameLink);
    const QString link = clip(u"clip-60s.webm"_s);
    RunningApp app(parseLaunchArguments({u"quillmoor"_s, link, clip(u"clip-3s.webm"_s)}));
    // Starting the web engine and loading a page can take longer than the default wait.
    QTRY_VERIFY_WITH_TIMEOUT(app.root().playing()->value(), 30000);
    QTRY_COMPARE(webViews(app).size(), 1);
    // Kept only to compare addresses afterwards; it is not used as an object again, since the page
    // may have been deleted by then.
    QObject *page = webViews(app).first();
    app.root().router()->push(cover);
    QTRY_COMPARE(stack(app), QList({Router::Route::Home, Router::Route::Player, cover}));

    way(app, link);

    // The covering screen must be gone too, as the app returns to the player below it.
    QTRY_COMPARE(stack(app), QList({Router::Route::Home, Router::Route::Player}));
    QTRY_COMPARE(players(app).size(), 1);
    QTRY_COMPARE(webViews(app).size(), 1);
    QCOMPARE(webViews(app).first() == page, sameLink);
    QTRY_VERIFY_WITH_TIMEOUT(app.root().playing()->value(), 30000);
}

int main(int argc, char *argv[])
{
    // Must come before the application object, because the web engine sets up graphics sharing
    // that has to be in place when that object is made.
    QtWebEngineQuick::initialize();
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(u"quillmoor"_s);
    // Made after the application object and destroyed before it, together with the media server it
    // owns.
    TestRunningApp test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_running_app.moc"
