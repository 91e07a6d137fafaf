/*
 * Drives QuillmoorApp from outside, with no web page or real notification service: a test sets the
 * playing flag, emits a lifecycle change, clicks a notice or asks for a route, then looks at the
 * recording server, the recording handles or the router's stack. init() makes the state, the
 * server and Notify, but not the root, so a test can first set up the queue, preferences or a
 * stored schedule. Notifications cross the bus and are waited for with the QTRY_ macros, while
 * pause commands are compared right after the signal.
 */
#include "shell/quillmoor_app.h"
#include "notify/notify.h"
#include "state/queue.h"
#include "state/state.h"
#include "support/fake_clipboard.h"
#include "support/fresh_state.h"
#include "support/recording_notification_server.h"
#include "support/sample_links.h"
#include "support/recording_handle.h"
#include "player/player_state.h"
#include "bridges/widgets_bridge.h"

#include <QQuickItem>
#include <QTest>

using namespace Qt::StringLiterals;

// What the app's root does on its own: the paused notice when the window goes to the
// background during playback, removing it on return, re-arming the Sunday reminder at start,
// and routes asked for from outside. Notifications go to a recording server on this test's bus.
class TestRootReactions : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pausedNoticeCountsWhatWaits_data();
    void pausedNoticeCountsWhatWaits();
    void backgroundWhileNotPlayingPostsNothing();
    void returningRemovesTheNotice();
    void noticeTapOpensThePlayer();
    void reminderReArmedAfterInit_data();
    void reminderReArmedAfterInit();
    void routeRequests();

private:
    std::unique_ptr<Notify> makeNotify() const;
    std::unique_ptr<QuillmoorApp> makeRoot();
    // Makes the root on the fresh state; true once its notifications have started.
    bool startRoot();
    // Valid only once startRoot() or makeRoot() has filled m_root.
    Lifecycle &lifecycle() { return m_root->lifecycle(); }

    // Later members use earlier ones, and C++ destroys members in reverse order, so the root goes
    // first and the state last.
    std::unique_ptr<FreshState> m_fresh;
    std::unique_ptr<RecordingNotificationServer> m_server;
    std::unique_ptr<Notify> m_notify;
    // Not remade by init(): one clipboard serves the whole run.
    FakeClipboard m_clipboard;
    std::unique_ptr<QuillmoorApp> m_root;
};

void TestRootReactions::init()
{
    // Has to come before makeNotify(), which reads the data folder from it. The state of the
    // previous test is destroyed here, after cleanup() has removed what used it.
    m_fresh = std::make_unique<FreshState>();
    m_server = std::make_unique<RecordingNotificationServer>();
    QVERIFY(m_server->registered());
    m_notify = makeNotify();
}

void TestRootReactions::cleanup()
{
    // Users go before what they use: the root was given *m_notify, and Notify talks to the server.
    m_root.reset();
    m_notify.reset();
    m_server.reset();
}

std::unique_ptr<Notify> TestRootReactions::makeNotify() const
{
    // The data folder is the one in m_fresh, so a second Notify made in the same test finds what
    // the first one stored. The time zone is fixed and does not follow the machine's.
    return std::make_unique<Notify>(
        QDBusConnection::sessionBus(), [] { return QDateTime::currentDateTimeUtc(); },
        [] { return QByteArray("Europe/Paris"); }, m_fresh->dir.path());
}

std::unique_ptr<QuillmoorApp> TestRootReactions::makeRoot()
{
    // Passes the shared WidgetsBridge instance, which is how routeRequests() reaches this root
    // without calling it.
    return std::make_unique<QuillmoorApp>(m_fresh->state, m_clipboard, *m_notify,
                                          WidgetsBridge::instance(),
                                          [](const QUrl &) { return false; }, Endpoints{},
                                          m_fresh->dir.filePath(u"cache"_s));
}

bool TestRootReactions::startRoot()
{
    m_root = makeRoot();
    // qWaitFor() runs the event loop while it waits, so answers from the bus can arrive; it
    // returns false if its time runs out.
    return QTest::qWaitFor([this] { return m_notify->ready(); });
}

void TestRootReactions::pausedNoticeCountsWhatWaits_data()
{
    // The number waiting is queued - current - 1: 3 entries at index 2 leave 0, 2 at index 0 leave
    // 1, 10 at index 0 leave 9. At 0 the body says nothing of the queue, and 1 takes the singular.
    // A current of -1 means that playAt() is not called.
    QTest::addColumn<int>("queued");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("body");
    QTest::newRow("no queue") << 0 << -1 << u"Click to resume in Quillmoor."_s;
    QTest::newRow("on the last entry") << 3 << 2 << u"Click to resume in Quillmoor."_s;
    QTest::newRow("one waiting") << 2 << 0 << u"Click to resume. 1 video waiting in your queue."_s;
    QTest::newRow("nine waiting") << 10 << 0 << u"Click to resume. 9 videos waiting in your queue."_s;
}

void TestRootReactions::pausedNoticeCountsWhatWaits()
{
    QFETCH(int, queued);
    QFETCH(int, current);
    QFETCH(QString, body);
    QueueNotifier &queue = m_fresh->state.queueProvider();
    queue.start(queuedLinks(queued));
    if (current >= 0)
        queue.playAt(current);
    QVERIFY(startRoot());

    // Two player screens, one covering the other, their pages loaded: both are told to pause
    // (when they play something).
    QQuickItem coveredView, shownView;
    RecordingHandle covered, shown;
    for (auto [view, handle] : {std::pair{&coveredView, &covered}, std::pair{&shownView, &shown}}) {
        // Asked once per view, so each screen has a player of its own; the "ready" event stands in
        // for its page having loaded.
        PlayerState *player = m_root->playerState(view);
        player->setHandle(handle);
        player->onEvent(u"ready"_s);
    }
    m_fresh->state.playingProvider().set(true);

    emit lifecycle().changed(Lifecycle::State::paused);
    // The pause and the notice hang on different things: without a queue the players have nothing
    // to pause and get no command, yet the notice is still posted, because the playing flag is
    // set.
    QCOMPARE(covered.commands.count(u"pause"_s), queued > 0 ? 1 : 0);
    QCOMPARE(shown.commands.count(u"pause"_s), queued > 0 ? 1 : 0);
    QTRY_COMPARE(m_server->posted.size(), 1);
    QCOMPARE(m_server->posted.first().title, u"Playback paused"_s);
    QCOMPARE(m_server->posted.first().body, body);
}

void TestRootReactions::backgroundWhileNotPlayingPostsNothing()
{
    QVERIFY(startRoot());
    QQuickItem view;
    RecordingHandle handle;
    m_root->playerState(&view)->setHandle(&handle);
    emit lifecycle().changed(Lifecycle::State::paused);
    emit lifecycle().changed(Lifecycle::State::inactive);

    // Calls reach the server in order: once this probe is there, anything before it is too.
    m_notify->pausedNow(u"probe"_s, {});
    QTRY_COMPARE(m_server->posted.size(), 1);
    // A notice from either signal would stand here, ahead of the probe.
    QCOMPARE(m_server->posted.first().title, u"probe"_s);
    QCOMPARE(handle.commands.count(u"pause"_s), 0);
}

void TestRootReactions::returningRemovesTheNotice()
{
    QVERIFY(startRoot());
    m_fresh->state.playingProvider().set(true);
    emit lifecycle().changed(Lifecycle::State::paused);
    QTRY_COMPARE(m_server->shown.size(), 1);
    // Read before the return, which empties the set.
    const uint id = *m_server->shown.begin();

    emit lifecycle().changed(Lifecycle::State::resumed);
    QTRY_VERIFY(m_server->shown.isEmpty());
    QCOMPARE(m_server->closed, QList<uint>{id});
}

void TestRootReactions::noticeTapOpensThePlayer()
{
    QVERIFY(startRoot());
    // Puts a screen over home first, to show that the click adds the player on top of the stack
    // and does not replace it.
    m_root->router()->push(Router::Route::History);
    m_fresh->state.playingProvider().set(true);
    emit lifecycle().changed(Lifecycle::State::paused);
    QTRY_COMPARE(m_server->shown.size(), 1);

    // The click crosses the bus twice; a busy machine may take a while.
    m_server->click(*m_server->shown.begin());
    QTRY_COMPARE_WITH_TIMEOUT(
        m_root->router()->stack(),
        QList({Router::Route::Home, Router::Route::History, Router::Route::Player}), 20000);
}

void TestRootReactions::reminderReArmedAfterInit_data()
{
    // Until "asked" is true the weekly setting does not count and the schedule stays as it was:
    // armed stays armed, unarmed stays unarmed. Once it is true the schedule follows the setting,
    // whatever was stored before.
    QTest::addColumn<std::optional<bool>>("asked");
    QTest::addColumn<bool>("weekly");
    QTest::addColumn<bool>("armedBefore");
    QTest::addColumn<bool>("armedAfter");
    QTest::newRow("first launch") << std::optional<bool>() << true << false << false;
    QTest::newRow("never asked, armed before") << std::optional<bool>() << false << true << true;
    QTest::newRow("asked false") << std::optional<bool>(false) << true << false << false;
    QTest::newRow("asked, on") << std::optional<bool>(true) << true << false << true;
    QTest::newRow("asked, off") << std::optional<bool>(true) << false << true << false;
}

void TestRootReactions::reminderReArmedAfterInit()
{
    QFETCH(std::optional<bool>, asked);
    QFETCH(bool, weekly);
    QFETCH(bool, armedBefore);
    QFETCH(bool, armedAfter);
    // With no value the key is not written at all, which is a different case from a stored false.
    if (asked)
        m_fresh->prefs.setBoolean(u"notif_asked"_s, *asked);
    m_fresh->state.weeklyProvider().set(weekly);
    // What an earlier run left; a new Notify finds it in the data folder.
    QCoro::waitFor(m_notify->weekly(armedBefore, u"Videos to watch?"_s, {}));
    m_notify.reset(); // stores the schedule
    m_notify = makeNotify();
    // Shows that the schedule survived the change of Notify, so the checks below start from
    // armedBefore.
    QCOMPARE(m_notify->weeklyDue().has_value(), armedBefore);
    // Taken before the root exists, so asks + 1 below means that its init has reached the server.
    const int asks = m_server->informationRequests;
    // The server keeps back its answer, which holds init half-way and gives time to see that
    // nothing has been scheduled yet.
    m_server->holdingInformation = true;

    // Not startRoot(): it waits for ready(), which cannot come while the answer is held back.
    m_root = makeRoot();
    QTRY_COMPARE(m_server->informationRequests, asks + 1);
    QCOMPARE(m_notify->weeklyDue().has_value(), armedBefore); // nothing before init completes
    m_server->releaseInformation();
    QTRY_VERIFY(m_notify->ready());
    // Anything the root scheduled after init has taken effect once this later call has.
    QCoro::waitFor(m_notify->clearPaused());
    QCOMPARE(m_notify->weeklyDue().has_value(), armedAfter);
}

void TestRootReactions::routeRequests()
{
    QVERIFY(startRoot());
    Router &router = *m_root->router();
    router.push(Router::Route::History);

    WidgetsBridge::instance().onRoute(u"/queue"_s);
    QCOMPARE(router.stack(), QList({Router::Route::Home, Router::Route::History, Router::Route::Queue}));
    // "/" does not push a second home screen but cuts the stack back to home alone, where "/queue"
    // went on top of what was open.
    WidgetsBridge::instance().onRoute(u"/"_s);
    QCOMPARE(router.stack(), QList{Router::Route::Home});
}

QTEST_MAIN(TestRootReactions)
#include "tst_root_reactions.moc"
