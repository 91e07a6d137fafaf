/*
 * Plays the part of the video page against PlayerState: the tests send it the page's text events,
 * such as ready, tick:12.5 or error:network, and check what it reports, what it writes to the
 * shared state and what it sends to a recording handle. No page is loaded, so nothing happens on
 * the player's side until a test sends an event or lets the event loop run. A test first fills the
 * queue, the preferences or the stored places, then builds its player with makePlayer(), and gives
 * it a handle when commands matter. Servers on loopback answer where the player asks about a file
 * that failed.
 */
#include "platform/full_screen.h"
#include "player/app_pip.h"
#include "state/queue.h"
#include "support/fixtures.h"
#include "support/fresh_state.h"
#include "support/notify_without_bus.h"
#include "support/recording_handle.h"
#include "player/player_state.h"

#include <QHttpServerResponse>
#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTcpSocket>
#include <QJsonObject>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

// Lets the enum be a column of pages_data(): QTest stores a row's values, and fetches them back,
// by their metatype.
Q_DECLARE_METATYPE(PlayerState::Page)

namespace {

// Direct files on a reserved name that leads to no server. For such a link, error:format and
// error:network make the player ask the file's server before it tells the failure, so tests that
// need the error at once use videoA and videoB, or a reason such as unavailable.
const QString clipA = u"https://cdn.example/a.webm"_s;
const QString clipB = u"https://cdn.example/b.webm"_s;
// Links whose page's failures the app tells as the page says them.
const QString videoA = u"https://youtu.be/aaaaaaaaaaa"_s;
const QString videoB = u"https://youtu.be/bbbbbbbbbbb"_s;

} // namespace

// QtTest runs the private slots in the order they are declared. A slot named with _data fills the
// table for the slot of the same name, which then runs once for each row, with init() called
// before each of these runs.
class TestPlayerState : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void pages_data();
    void pages();
    void nextLabelCountsWhatFollows_data();
    void nextLabelCountsWhatFollows();
    void events();
    void endedMovesOnThenEndsTheQueue();
    void sameLinkTextKeepsThePlayer();
    void commandsWaitForThePage();
    void leavingEndsPlaying();
    void asksForNotificationsOnlyForPlayableLinks();
    void badgesSpeakTheLanguage();
    void liveOpensTheOriginalOutside();
    void errorsSayWhy_data();
    void errorsSayWhy();
    void errorMovesOnAfterTheCountdown();
    void errorCountdownCanBeCancelled();
    void errorOnTheLastEntryEndsTheQueue();
    void tryingAgainLoadsTheSamePage();
    void aFileThatFailedIsToldByItsServer_data();
    void aFileThatFailedIsToldByItsServer();
    void anAnswerForAnotherPageIsNotTold();
    void ticksAreWhereTheVideoIs();
    void resumesWhereItWasLeft_data();
    void resumesWhereItWasLeft();
    void aStartElsewhereKeepsThePlace_data();
    void aStartElsewhereKeepsThePlace();
    void startOverGoesToTheBeginning();
    void seeksReachThePage_data();
    void seeksReachThePage();
    void speedReachesThePage();

private:
    std::unique_ptr<PlayerState> makePlayer();

    // init() replaces this and the next two before every run, so nothing a test stores reaches the
    // next one. The members after them are kept for the whole run.
    std::unique_ptr<FreshState> m_fresh;
    std::unique_ptr<AppPip> m_pip;
    std::unique_ptr<Notify> m_notify;
    FullScreen m_fullScreen;  // of no window: it stays off
    QNetworkAccessManager m_network;
    // Video servers on loopback, one that sends the CORS header and one that does not; the
    // first also answers /status/<code>.webm with that status.
    MediaServer m_media;
    MediaServer m_noCors{MediaServer::Cors::none};
    // What the player asked to have opened outside the app, in order, as noted by the function
    // makePlayer() passes in.
    QList<QUrl> m_opened;
};

void TestPlayerState::initTestCase()
{
    // The code is what stands before the first dot: "403.webm" gives 403. The ending is there for
    // the player, which has to see the link as one to a video file.
    m_media.http.route(u"/status/<arg>"_s, [](const QString &name) {
        return QHttpServerResponse(QHttpServerResponse::StatusCode(name.section(u'.', 0, 0).toInt()));
    });
    // A failure in initTestCase() keeps QtTest from running the tests at all, which tells more
    // than a series of failed lookups would.
    QVERIFY(m_media.listening());
    QVERIFY(m_noCors.listening());
}

void TestPlayerState::init()
{
    // Comes first because notifyWithoutBus() below is given the path of its directory.
    m_fresh = std::make_unique<FreshState>();
    m_pip = std::make_unique<AppPip>();
    m_notify = notifyWithoutBus(m_fresh->dir.path());
    m_opened.clear();
}

// The player is built on the objects of the current init() and on the queue as it stands at this
// call, so a test fills the queue first. The caller owns the result and keeps it in a local, which
// is gone before the next init() replaces what the player was built on.
std::unique_ptr<PlayerState> TestPlayerState::makePlayer()
{
    // The loopback address is the base of every pageUrl() and comes back in the expected addresses
    // of the tables; change them together.
    return std::make_unique<PlayerState>(m_fresh->state, *m_pip, *m_notify, m_fullScreen,
                                         m_network, QUrl(u"http://127.0.0.1:9/"_s),
                                         [this](const QUrl &url) {
                                             // Notes the address in place of opening a browser.
                                             // The true tells the player that it was opened.
                                             m_opened.append(url);
                                             return true;
                                         });
}

// Rows without a page to load expect an empty address. Whether the video is upright is expected
// apart from that: the TikTok live row is portrait although it has no page.
void TestPlayerState::pages_data()
{
    QTest::addColumn<QStringList>("queue");
    QTest::addColumn<int>("index");
    QTest::addColumn<PlayerState::Page>("page");
    QTest::addColumn<QString>("pageUrl");
    QTest::addColumn<bool>("portrait");

    using P = PlayerState::Page;
    QTest::newRow("empty queue") << QStringList() << -1 << P::Nothing << QString() << false;
    // Index 4 in a list of one entry has to come out like an empty queue, with no read past the
    // end of the list.
    QTest::newRow("position outside the list") << QStringList{clipA} << 4 << P::Nothing << QString()
                                               << false;
    QTest::newRow("facebook") << QStringList{u"https://fb.watch/x/"_s} << 0 << P::NotSupported
                              << QString() << false;
    QTest::newRow("tiktok live") << QStringList{u"https://www.tiktok.com/@a/live"_s} << 0 << P::Live
                                 << QString() << true;
    QTest::newRow("tiktok video")
        << QStringList{u"https://www.tiktok.com/@a/video/7312345678901234567"_s} << 0 << P::Player
        << u"http://127.0.0.1:9/player?p=tiktok&id=7312345678901234567"_s << true;
    // A live link alone does not decide the page: YouTube's goes to the player, while the TikTok
    // one above gives Page::Live.
    QTest::newRow("youtube live is played")
        << QStringList{u"https://www.youtube.com/live/jfKfPfyJRdk"_s} << 0 << P::Player
        << u"http://127.0.0.1:9/player?p=youtube&id=jfKfPfyJRdk"_s << false;
    // The file's own query has to stay inside src, so its ?, = and & are expected as %3F, %3D and
    // %26. Left as they are, "&b=2" would become a parameter of the player page and the file would
    // be asked for without it.
    QTest::newRow("direct file")
        << QStringList{u"https://cdn.example/v.mp4?a=1&b=2"_s} << 0 << P::Player
        << u"http://127.0.0.1:9/player?p=video&src=https%3A%2F%2Fcdn.example%2Fv.mp4%3Fa%3D1%26b%3D2"_s
        << false;
}

void TestPlayerState::pages()
{
    QFETCH(QStringList, queue);
    QFETCH(int, index);
    QFETCH(PlayerState::Page, page);
    QFETCH(QString, pageUrl);
    QFETCH(bool, portrait);
    // Written straight to the preferences, which lets a row hold an index that does not fit its
    // list, such as 4 for one entry. It has to come before makePlayer(), which works from the
    // queue.
    m_fresh->prefs.setStringList(u"queue"_s, queue);
    m_fresh->prefs.setInteger(u"queue_index"_s, index);
    auto player = makePlayer();
    QCOMPARE(player->page(), page);
    // Fully encoded, since the default form of toString() decodes some of the escapes that the
    // direct file row is there to check. An empty address gives an empty string, as the rows
    // without a page expect.
    QCOMPARE(player->pageUrl().toString(QUrl::FullyEncoded), pageUrl);
    QCOMPARE(player->portrait(), portrait);
}

void TestPlayerState::nextLabelCountsWhatFollows_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("label");
    // Of four entries at index 0, three are left, hence "Next (3)". At index 3 none is left, and
    // the label drops the number rather than showing "(0)".
    QTest::newRow("three follow") << 0 << u"Next (3)"_s;
    QTest::newRow("last") << 3 << u"Next"_s;
}

void TestPlayerState::nextLabelCountsWhatFollows()
{
    QFETCH(int, index);
    QFETCH(QString, label);
    // The links repeat on purpose: the label counts entries, not different links.
    m_fresh->state.queueProvider().start({clipA, clipB, clipA, clipB});
    m_fresh->state.queueProvider().playAt(index);
    auto player = makePlayer();
    QCOMPARE(player->nextLabel(), label);
}

void TestPlayerState::events()
{
    m_fresh->state.queueProvider().start({clipA, clipB});
    auto player = makePlayer();
    // True before any event, because a page is expected to start by itself once loaded.
    QVERIFY(player->playing());

    player->onEvent(u"paused"_s);
    QVERIFY(!player->playing());
    // The player's own state and the one shared with the rest of the app are checked as a pair: an
    // event from the page has to move both.
    QVERIFY(!m_fresh->state.playingProvider().value());
    player->onEvent(u"tick:12.5"_s); // progress changes nothing
    // Sent while paused: neither this nor the tick may be taken as a sign that the video plays
    // again.
    player->onEvent(u"buffering"_s);
    QVERIFY(!player->playing());
    player->onEvent(u"playing"_s);
    QVERIFY(player->playing());
    QVERIFY(m_fresh->state.playingProvider().value());
    QCOMPARE(m_fresh->state.queueProvider().value().index, 0);
}

void TestPlayerState::endedMovesOnThenEndsTheQueue()
{
    m_fresh->state.queueProvider().start({clipA, clipB});
    auto player = makePlayer();
    // Connected after the player is built, so the counts hold only what the events below cause.
    QSignalSpy replaced(player.get(), &PlayerState::playerReplaced);
    QSignalSpy notices(player.get(), &PlayerState::noticeRequested);

    // With an entry left, the end of a video moves the index from 0 to 1 and asks for a new page
    // once, without a notice.
    player->onEvent(u"ended"_s);
    QCOMPARE(m_fresh->state.queueProvider().value().index, 1);
    QCOMPARE(player->link(), clipB);
    QCOMPARE(replaced.count(), 1);
    QCOMPARE(notices.count(), 0);

    player->onEvent(u"playing"_s);
    player->onEvent(u"ended"_s);
    // At the last entry the same event leaves the index where it is and replaces no page; the one
    // notice takes their place.
    QCOMPARE(m_fresh->state.queueProvider().value().index, 1);
    QCOMPARE(replaced.count(), 1);
    QCOMPARE(notices.count(), 1);
    // The notice carries a LiveText, which gives its words when called, hence the second pair of
    // parentheses.
    QCOMPARE(notices.first().first().value<LiveText>()(), u"End of the queue."_s);
    // Nothing plays after the last video: no paused notice for it, no screen kept awake.
    QVERIFY(!player->playing());
    QVERIFY(!m_fresh->state.playingProvider().value());
}

void TestPlayerState::sameLinkTextKeepsThePlayer()
{
    m_fresh->state.queueProvider().start({clipA, clipA});
    auto player = makePlayer();
    QSignalSpy replaced(player.get(), &PlayerState::playerReplaced);
    player->next();
    QCOMPARE(m_fresh->state.queueProvider().value().index, 1);
    // The index went from 0 to 1, yet no page was replaced: moving on asks for a new page only
    // when the text of the link differs. retry() does not follow this rule, see
    // tryingAgainLoadsTheSamePage().
    QCOMPARE(replaced.count(), 0);
}

// What is asked while a page loads is kept and shown, then given to the page once it takes
// commands; a page that started by itself meanwhile is paused again.
void TestPlayerState::commandsWaitForThePage()
{
    m_fresh->state.queueProvider().start({clipA, clipB});
    auto player = makePlayer();
    RecordingHandle handle;
    player->setHandle(&handle);
    // The shared state, read anew at each call. It is not the same as player->playing(), which is
    // what the control shows: the two part after a play that the page has not confirmed yet.
    const auto playing = [this] { return m_fresh->state.playingProvider().value(); };
    QVERIFY(playing());  // the page plays by itself once loaded
    QVERIFY(player->loading());

    // The video counts as playing while it loads, so this toggle asks for a pause. Both states
    // drop at once, but the command is held back until the page is ready.
    player->toggle();
    QVERIFY(!player->playing());
    QVERIFY(!playing());
    QCOMPARE(handle.commands, QStringList());
    player->onEvent(u"ready"_s);
    QCOMPARE(handle.commands, QStringList{u"pause"_s});
    QVERIFY(!player->loading());  // paused as asked: nothing to wait for
    // The page started by itself after it was told to pause. The wish to pause still stands, so a
    // second pause is sent and neither state goes back to playing.
    player->onEvent(u"playing"_s);
    QCOMPARE(handle.commands, QStringList({u"pause"_s, u"pause"_s}));
    QVERIFY(!player->playing());
    QVERIFY(!playing());
    // The page confirms the pause, so the toggle below starts from a page that is ready and at
    // rest.
    player->onEvent(u"paused"_s);

    // A ready page takes commands at once; the control flips before the page confirms.
    player->toggle();
    QCOMPARE(handle.commands.last(), u"play"_s);
    QVERIFY(player->playing());
    // A play reaches the shared state only when the page says it plays, while a pause, as above,
    // shows there at once.
    QVERIFY(!playing());
    player->onEvent(u"playing"_s);
    QVERIFY(playing());

    // The next page loads playing; a pause asked meanwhile holds, a play after it too.
    player->next();
    // A new page counts as playing from the start, without waiting for its event, and is loading
    // again, so commands are held back once more.
    QVERIFY(playing());
    QVERIFY(player->loading());
    // Emptied so that the lists below hold just what is sent from here on.
    handle.commands.clear();
    player->pause();
    QVERIFY(!playing());
    QVERIFY(!player->playing());
    player->play();
    // Pause, play, pause: only the last wish is kept, so ready brings one pause and not three
    // commands.
    player->pause();
    QCOMPARE(handle.commands, QStringList());
    player->onEvent(u"ready"_s);
    QCOMPARE(handle.commands, QStringList{u"pause"_s});
    QVERIFY(!playing());
}

// The screen leaving ends what it played, even when the page still says it plays.
void TestPlayerState::leavingEndsPlaying()
{
    m_fresh->state.queueProvider().start({clipA, clipB});
    auto player = makePlayer();
    RecordingHandle handle;
    player->setHandle(&handle);
    player->onEvent(u"ready"_s);
    player->onEvent(u"playing"_s);
    QVERIFY(m_fresh->state.playingProvider().value());

    player->close();
    QVERIFY(player->closed());
    QVERIFY(!m_fresh->state.playingProvider().value());
    // An event from the page can still arrive after close(). Neither it nor a command asked for by
    // hand may set the shared state to playing again.
    player->onEvent(u"playing"_s);
    player->toggle();
    player->play();
    QVERIFY(!m_fresh->state.playingProvider().value());
    // Empty for the whole test: close() itself sends the page no command either.
    QCOMPARE(handle.commands, QStringList());
    player->onEvent(u"error:network"_s);
    QCOMPARE(player->countdown(), 0);  // nothing moves the queue on any more
}

void TestPlayerState::asksForNotificationsOnlyForPlayableLinks()
{
    // The first link is one the app has no player for, so building the player on it must not count
    // as a reason to ask.
    m_fresh->state.queueProvider().start({u"https://www.instagram.com/reel/x/"_s, clipA});
    auto player = makePlayer();
    // nullopt means the key was never written, which a plain false would not tell apart from an
    // answer that was stored.
    QCOMPARE(m_fresh->prefs.boolean(u"notif_asked"_s), std::nullopt);
    // Moving on to a playable link is enough: the question depends on the link now current, not on
    // the one the player was built with.
    player->next();
    QCOMPARE(m_fresh->prefs.boolean(u"notif_asked"_s), true);
}

void TestPlayerState::badgesSpeakTheLanguage()
{
    m_fresh->state.queueProvider().start({clipA});
    auto player = makePlayer();
    // The badges are told apart by their place in the list, here 3 for seeking and 0 for PiP, so a
    // new order breaks these lines. The map is a copy and does not follow a change of language; it
    // is fetched again below.
    QVariantMap seek = player->badges().at(3).toMap();
    QCOMPARE(seek.value(u"accessibleName"_s).toString(), u"Seek: available"_s);
    const QVariantMap pip = player->badges().at(0).toMap();
    QCOMPARE(pip.value(u"accessibleName"_s).toString(), u"PiP: available"_s);
    QVERIFY(pip.value(u"togglesPip"_s).toBool());
    QCOMPARE(player->badges().at(1).toMap().value(u"available"_s).toBool(), false);
    QVERIFY(!player->badges().at(1).toMap().value(u"togglesPip"_s).toBool());

    QSignalSpy changed(player.get(), &PlayerState::changed);
    m_fresh->state.langProvider().set(u"fr"_s);
    // At least one signal, as the number sent for one change of language is not part of what is
    // promised.
    QVERIFY(changed.count() >= 1);
    seek = player->badges().at(3).toMap();
    QCOMPARE(seek.value(u"accessibleName"_s).toString(), u"Avance: disponible"_s);
    QCOMPARE(player->badges().at(0).toMap().value(u"accessibleName"_s).toString(), u"PiP: disponible"_s);
    QCOMPARE(player->note(), u"Fichier vidéo direct : le lecteur du système est utilisé."_s);
}

void TestPlayerState::liveOpensTheOriginalOutside()
{
    const QString live = u"https://www.tiktok.com/@a/live"_s;
    m_fresh->state.queueProvider().start({live});
    const auto player = makePlayer();
    QCOMPARE(player->page(), PlayerState::Page::Live);
    player->openOriginal();
    // The link itself is opened, not an address of the player page, and exactly once.
    QCOMPARE(m_opened, QList{QUrl(live)});
}

void TestPlayerState::errorsSayWhy_data()
{
    // In these rows the reason is what follows "error:" in the event. Six of them have a sentence
    // of their own.
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("text");
    QTest::newRow("unavailable") << u"error:unavailable"_s << u"unavailable"_s
        << u"It may have been removed or made private. Open it on the site to check."_s;
    QTest::newRow("embedding refused") << u"error:embedding_refused"_s << u"embedding_refused"_s
        << u"Its owner doesn't let it play in other apps. Open it on the site to watch it."_s;
    QTest::newRow("format") << u"error:format"_s << u"format"_s
        << u"Its format can't be played here. Open the original to watch it elsewhere."_s;
    QTest::newRow("network") << u"error:network"_s << u"network"_s
        << u"The video or its player could not be loaded. Check your connection, then try again."_s;
    QTest::newRow("bad query") << u"error:bad_query"_s << u"bad_query"_s
        << u"The player can't play this link. Open the original instead."_s;
    QTest::newRow("autoplay refused") << u"error:autoplay_refused"_s << u"autoplay_refused"_s
        << u"The player refused to start. Try again, or open the original."_s;
    // A reason the app does not know keeps its name in error() but is told with the general
    // sentence, so a page with newer reasons still gets a readable text.
    QTest::newRow("a reason of a later page") << u"error:drm"_s << u"drm"_s
        << u"Something went wrong in the player. Try again, or open the original."_s;
}

void TestPlayerState::errorsSayWhy()
{
    QFETCH(QString, type);
    QFETCH(QString, reason);
    QFETCH(QString, text);
    // A YouTube link, so the page's reason is told at once and no server is asked about it.
    m_fresh->state.queueProvider().start({videoA});
    auto player = makePlayer();
    // Playing first, so that the false values below come from the error.
    player->onEvent(u"playing"_s);

    player->onEvent(type);
    QCOMPARE(player->error(), reason);
    QCOMPARE(player->errorText(), text);
    // A failed video is not playing, whatever the page said before or says after.
    QVERIFY(!player->playing());
    QVERIFY(!m_fresh->state.playingProvider().value());
    player->onEvent(u"playing"_s);
    QVERIFY(!player->playing());
    // An end after the failure does not wipe it: the reason stays for the user to read.
    player->onEvent(u"ended"_s);
    QCOMPARE(player->error(), reason);

    m_fresh->state.langProvider().set(u"fr"_s);
    // The text is made in the current language at each call, so the same error now reads
    // differently. The check that it is not empty rules out a missing translation passing as a
    // difference.
    QVERIFY(player->errorText() != text);
    QVERIFY(!player->errorText().isEmpty());
}

void TestPlayerState::errorMovesOnAfterTheCountdown()
{
    m_fresh->state.queueProvider().start({videoA, videoB});
    auto player = makePlayer();
    QSignalSpy replaced(player.get(), &PlayerState::playerReplaced);
    player->onEvent(u"error:network"_s);
    QCOMPARE(player->countdown(), PlayerState::errorCountdown);
    QCOMPARE(player->countdownText(), u"Next video in 5 s"_s);
    // The queue stays on the failed video while the seconds are counted, which leaves time to
    // cancel.
    QCOMPARE(m_fresh->state.queueProvider().value().index, 0);

    // QTRY runs the event loop, which the countdown's timer needs, and looks again and again, so
    // it sees the 4 while it lasts.
    QTRY_COMPARE_WITH_TIMEOUT(player->countdown(), PlayerState::errorCountdown - 1, 3000);
    // The count starts at 5, so the wait is at most (5 + 2) * 1000 = 7000 ms, two seconds more
    // than the countdown takes.
    QTRY_COMPARE_WITH_TIMEOUT(m_fresh->state.queueProvider().value().index, 1,
                              (PlayerState::errorCountdown + 2) * 1000);
    QCOMPARE(player->link(), videoB);
    // The error belongs to the page that failed and goes with it.
    QCOMPARE(player->error(), QString());
    QCOMPARE(player->countdown(), 0);
    QCOMPARE(replaced.count(), 1);
}

void TestPlayerState::errorCountdownCanBeCancelled()
{
    m_fresh->state.queueProvider().start({clipA, clipB});
    auto player = makePlayer();
    // This reason is told at once even for a direct file, so the countdown already runs on the
    // next line.
    player->onEvent(u"error:unavailable"_s);
    QVERIFY(player->countdown() > 0);
    player->cancelCountdown();
    QCOMPARE(player->countdown(), 0);
    QCOMPARE(player->countdownText(), QString());
    // Past the time it would have moved on, it stays.
    QSignalSpy queueChanged(&m_fresh->state.queueProvider(), &QueueNotifier::changed);
    // wait() gives false when no signal came in time, so a pass takes the full (5 + 1) * 1000 =
    // 6000 ms. It also runs the event loop, without which a timer left running would go unnoticed.
    QVERIFY(!queueChanged.wait((PlayerState::errorCountdown + 1) * 1000));
    QCOMPARE(m_fresh->state.queueProvider().value().index, 0);
    // Cancelling stops the move to the next video but leaves the failure on show.
    QCOMPARE(player->error(), u"unavailable"_s);
    // Next by hand still moves on, the error forgotten.
    player->next();
    QCOMPARE(player->link(), clipB);
    QCOMPARE(player->error(), QString());
}

void TestPlayerState::errorOnTheLastEntryEndsTheQueue()
{
    m_fresh->state.queueProvider().start({videoA, videoB});
    // Moves to the last entry before the player is built, so no change of page takes part in this
    // test.
    m_fresh->state.queueProvider().next();
    auto player = makePlayer();
    QSignalSpy notices(player.get(), &PlayerState::noticeRequested);
    player->onEvent(u"error:format"_s);
    // With nothing to move on to, no seconds are counted: the notice comes at once, and the error
    // stays beside it.
    QCOMPARE(player->countdown(), 0);
    QCOMPARE(notices.count(), 1);
    QCOMPARE(notices.first().first().value<LiveText>()(), u"End of the queue."_s);
    QCOMPARE(player->error(), u"format"_s);
}

void TestPlayerState::tryingAgainLoadsTheSamePage()
{
    m_fresh->state.queueProvider().start({videoA, videoB});
    auto player = makePlayer();
    QSignalSpy replaced(player.get(), &PlayerState::playerReplaced);
    player->onEvent(u"error:network"_s);
    // Called while the countdown runs, which has to stop too, or the queue would leave the video
    // being tried again. The page is replaced although the link is the same.
    player->retry();
    QCOMPARE(replaced.count(), 1);
    QCOMPARE(player->error(), QString());
    QCOMPARE(player->countdown(), 0);
    QCOMPARE(player->link(), videoA);
    QVERIFY(player->playing());  // as a fresh page shows it until the page reports
    player->onEvent(u"paused"_s);
    QVERIFY(!player->playing());
}

void TestPlayerState::aFileThatFailedIsToldByItsServer_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("type");  // the page's event
    QTest::addColumn<bool>("asked");    // whether the server is asked first
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("text");

    // Finds a port on which nothing listens: the system gives a free one, and closing the server
    // frees it again. The address is made before close(), after which serverPort() is 0.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const QString nowhere = u"http://127.0.0.1:%1/a.webm"_s.arg(closed.serverPort());
    closed.close();
    const QString notFound = u"This video wasn't found on its server."_s;
    // The page took the missing file for one of a wrong format; the 404 from its server is more
    // exact and wins.
    QTest::newRow("a file not there") << m_media.url(u"missing.webm"_s).toString()
                                      << u"error:format"_s << true << u"not_found"_s << notFound;
    // The app's own request is not bound by CORS as the page's is, so the 404 can be read here
    // too.
    QTest::newRow("a file not there, from a server without CORS")
        << m_noCors.url(u"missing.webm"_s).toString() << u"error:format"_s << true
        << u"not_found"_s << notFound;
    QTest::newRow("a file its server refuses")
        << m_media.base().resolved(QUrl(u"status/403.webm"_s)).toString() << u"error:format"_s
        << true << u"refused"_s << u"Its server refused to send this video."_s;
    QTest::newRow("a file its server fails to send")
        << m_media.base().resolved(QUrl(u"status/503.webm"_s)).toString() << u"error:network"_s
        << true << u"server"_s << u"Its server couldn't send this video just now. Try again later."_s;
    // The server does have the file, so its answer explains nothing and the page's reason stands.
    // The missing header is not blamed for a plain file.
    QTest::newRow("a file that is there, from a server without CORS: its format")
        << m_noCors.url(u"clip-3s.webm"_s).toString() << u"error:format"_s << true << u"format"_s
        << u"Its format can't be played here. Open the original to watch it elsewhere."_s;
    // The page's reason can also be replaced by a failure to reach the server: format goes in,
    // network comes out.
    QTest::newRow("a file where nothing listens")
        << nowhere << u"error:format"_s << true << u"network"_s
        << u"The video or its player could not be loaded. Check your connection, then try again."_s;
    // For a stream the missing header is a cause, since the page's player fetches it by script.
    // The next row asks for the same stream from a server that sends the header, and network
    // stays.
    QTest::newRow("a stream from a server without CORS")
        << m_noCors.url(u"hls-clip.m3u8"_s).toString() << u"error:network"_s << true
        << u"no_cors"_s << u"This server doesn't let other apps play its stream."_s;
    QTest::newRow("a stream from a server with CORS: the network")
        << m_media.url(u"hls-clip.m3u8"_s).toString() << u"error:network"_s << true
        << u"network"_s
        << u"The video or its player could not be loaded. Check your connection, then try again."_s;
    // The event already carries the status, so there is nothing to ask and the cause is told
    // without a request.
    QTest::newRow("a stream whose server told the page 404")
        << m_media.url(u"missing.m3u8"_s).toString() << u"error:http_404"_s << false
        << u"not_found"_s << notFound;
}

// What the engine and the page cannot tell apart, the video's server tells: nothing plays
// while it is asked (the player shows that it works on it), then the failure is told by its
// cause.
void TestPlayerState::aFileThatFailedIsToldByItsServer()
{
    QFETCH(QString, link);
    QFETCH(QString, type);
    QFETCH(bool, asked);
    QFETCH(QString, cause);
    QFETCH(QString, text);
    // A second entry follows, as without one there would be no countdown to check at the end.
    m_fresh->state.queueProvider().start({link, clipB});
    auto player = makePlayer();
    RecordingHandle handle;
    player->setHandle(&handle);
    player->onEvent(u"ready"_s);
    player->onEvent(u"playing"_s);

    player->onEvent(type);
    QVERIFY(!player->playing());
    QVERIFY(!m_fresh->state.playingProvider().value());
    // The event loop has not run since the event, so the answer cannot have come yet and these
    // lines see the state in between.
    if (asked) {
        QCOMPARE(player->error(), QString());
        QVERIFY(player->loading());
        QCOMPARE(player->countdown(), 0);
        player->toggle();  // nothing to play while it is asked
        player->onEvent(u"playing"_s);
        QVERIFY(!player->playing());
        QCOMPARE(handle.commands, QStringList());
    }
    // Runs the event loop so that the answer can arrive. Where no server is asked, the cause is
    // there at the first look.
    QTRY_COMPARE_WITH_TIMEOUT(player->error(), cause, 10000);
    QVERIFY(!player->loading());
    QCOMPARE(player->errorText(), text);
    // The countdown starts with its full length once the cause is known, so the time spent asking
    // is not taken from it.
    QCOMPARE(player->countdown(), PlayerState::errorCountdown);
    m_fresh->state.langProvider().set(u"fr"_s);
    QVERIFY(player->errorText() != text);
}

// An answer that comes once the page it was asked for has been replaced tells nothing.
void TestPlayerState::anAnswerForAnotherPageIsNotTold()
{
    // A plain TCP server, as the answer has to be held back until the test writes it by hand.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    const QString link = u"http://127.0.0.1:%1/held.webm"_s.arg(server.serverPort());
    m_fresh->state.queueProvider().start({link, clipB});
    auto player = makePlayer();
    player->onEvent(u"error:format"_s);
    // Waits until the player's request has reached the server, and below until its bytes are in,
    // so that the retry really falls between request and answer.
    QTRY_VERIFY(server.hasPendingConnections());
    // The socket is a child of the server and is deleted with it.
    QTcpSocket *held = server.nextPendingConnection();
    QTRY_VERIFY(held->bytesAvailable() > 0);

    player->retry();
    QVERIFY(player->loading());
    // This answer would be told as not_found if it still counted. With no body and the connection
    // closed, it is complete as it stands.
    held->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    held->flush();
    // The other end is done with the connection, whether it read the answer or gave up the
    // request.
    QTRY_COMPARE(held->state(), QAbstractSocket::UnconnectedState);
    // A result that must not come cannot be waited for, so events still on their way get a short
    // time to be handled before the checks.
    QTest::qWait(100);
    QCOMPARE(player->error(), QString());
    QCOMPARE(player->countdown(), 0);
    QVERIFY(player->playing());  // the new page, playing by itself once loaded
}

// The page's ticks say where the video is; once its length is known, the place to resume it at
// is remembered, and forgotten when it ended.
void TestPlayerState::ticksAreWhereTheVideoIs()
{
    m_fresh->state.queueProvider().start({clipA, clipB});
    // Each test here that looks at a stored place also has its link among the recent ones; this
    // comes before the place is stored.
    m_fresh->state.recentProvider().add(clipA);
    auto player = makePlayer();
    QSignalSpy seeked(player.get(), &PlayerState::seeked);
    PositionsNotifier &positions = m_fresh->state.positionsProvider();
    player->onEvent(u"ready"_s);
    player->onEvent(u"playing"_s);
    // The position follows the page at once, but the place is stored only from the first tick
    // after the duration.
    player->onEvent(u"tick:61.5"_s);
    QCOMPARE(player->position(), 61.5);
    QCOMPARE(positions.place(clipA), std::nullopt);  // of a length not known yet
    player->onEvent(u"duration:180.0"_s);
    // Not a number. The tick after it has to be taken as usual, giving 62.5.
    player->onEvent(u"tick:abc"_s);
    player->onEvent(u"tick:62.5"_s);
    QCOMPARE(player->duration(), 180.0);
    QCOMPARE(positions.place(clipA), 62.5);
    player->onEvent(u"tick:12.0"_s);  // moved back into its first 30 s
    QCOMPARE(positions.place(clipA), std::nullopt);
    player->onEvent(u"tick:90.0"_s);
    QCOMPARE(positions.place(clipA), 90.0);
    QCOMPARE(seeked.count(), 0);  // the page's own progress is no jump

    player->onEvent(u"ended"_s);
    QCOMPARE(positions.place(clipA), std::nullopt);
    // The only place stored is gone, and the whole key goes with it rather than leaving an empty
    // object.
    QCOMPARE(m_fresh->prefs.object(u"positions"_s), std::nullopt);
    // The next video's page loads: nothing known of it yet.
    QCOMPARE(player->link(), clipB);
    QCOMPARE(player->position(), 0.0);
    QCOMPARE(player->duration(), 0.0);
}

void TestPlayerState::resumesWhereItWasLeft_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("pageUrl");
    QTest::addColumn<QString>("resumeText");  // "" when it starts at the link's own time

    const QString youTube = u"https://youtu.be/dQw4w9WgXcQ"_s;
    // The place of 754.6 s goes to the page in whole seconds, 754, which is 12 * 60 + 34 and so
    // reads 12:34.
    QTest::newRow("a file") << clipA
        << u"http://127.0.0.1:9/player?p=video&src=https%3A%2F%2Fcdn.example%2Fa.webm&start=754"_s
        << u"Resumed at 12:34"_s;
    QTest::newRow("a YouTube video") << youTube
        << u"http://127.0.0.1:9/player?p=youtube&id=dQw4w9WgXcQ&start=754"_s << u"Resumed at 12:34"_s;
    // 1m30s is 90 s, and it is used in place of the 754 stored for this same link. As nothing is
    // resumed, no text is expected.
    QTest::newRow("a YouTube link with its own time") << youTube + u"?t=1m30s"_s
        << u"http://127.0.0.1:9/player?p=youtube&id=dQw4w9WgXcQ&start=90"_s << QString();
}

// Played again, a video starts where it was left, says so for a while, and the desktop hears
// of the jump once it plays; a link's own start time wins over it.
void TestPlayerState::resumesWhereItWasLeft()
{
    QFETCH(QString, link);
    QFETCH(QString, pageUrl);
    QFETCH(QString, resumeText);
    m_fresh->state.recentProvider().add(link);
    m_fresh->state.positionsProvider().remember(link, 754.6);
    m_fresh->state.queueProvider().start({link});
    auto player = makePlayer();
    QSignalSpy seeked(player.get(), &PlayerState::seeked);
    QCOMPARE(player->pageUrl().toString(QUrl::FullyEncoded), pageUrl);
    QCOMPARE(player->resumeText(), QString());  // not before it plays there

    player->onEvent(u"ready"_s);
    player->onEvent(u"playing"_s);
    QCOMPARE(player->resumeText(), QString());  // nor before its page says it is there
    QCOMPARE(seeked.count(), 0);
    QCOMPARE(player->position(), 0.0);
    // Taken from the address, so one path serves all the rows: 754 or 90.
    const int start = QUrlQuery(player->pageUrl()).queryItemValue(u"start"_s).toInt();
    // A page reports a little after its start, here at 755.2 or 91.2. This first report near the
    // start is what shows the text and tells the jump.
    player->onEvent(u"tick:"_s + QString::number(start + 1.2));
    QCOMPARE(player->resumeText(), resumeText);
    // The jump is told for a link's own start time too, although no text is shown for it.
    QCOMPARE(seeked.count(), 1);
    QCOMPARE(player->position(), seeked.first().first().toDouble());
    // QCOMPARE allows doubles a tiny difference, so the way through text and back does no harm.
    QCOMPARE(player->position(), start + 1.2);
    if (!resumeText.isEmpty()) {
        m_fresh->state.langProvider().set(u"fr"_s);
        QCOMPARE(player->resumeText(), u"Reprise à 12:34"_s);
        // The text goes away by itself; the wait is twice the time it is shown for.
        QTRY_COMPARE_WITH_TIMEOUT(player->resumeText(), QString(),
                                  std::chrono::milliseconds(PlayerState::resumeShownFor).count() * 2);
    }
}

void TestPlayerState::aStartElsewhereKeepsThePlace_data()
{
    QTest::addColumn<QStringList>("ticks");  // where the page says the video is, in order
    QTest::addColumn<bool>("reached");
    QTest::newRow("from its beginning (a server that ignores ranges)")
        << QStringList{u"0.9"_s, u"1.9"_s, u"2.9"_s, u"3.9"_s, u"4.9"_s, u"5.9"_s} << false;
    // The place is 60 s. Two reports near zero are forgiven, and the third, at 61.0, counts as
    // having got there.
    QTest::newRow("there after a report or two (a seek once ready)")
        << QStringList{u"0.0"_s, u"0.4"_s, u"61.0"_s} << true;
    // 3.5 s short of the place still counts as there, since a player may start at the key frame
    // before it.
    QTest::newRow("a little before it (a key frame)") << QStringList{u"56.5"_s} << true;
    // 58.0 is nearer to 60 than the 56.5 above, but it is the sixth report: by then the video has
    // simply played up to there.
    QTest::newRow("near it only past the first reports")
        << QStringList{u"0.9"_s, u"1.9"_s, u"2.9"_s, u"3.9"_s, u"4.9"_s, u"58.0"_s} << false;
}

// A video asked to resume at 1:00 whose page plays it elsewhere says nothing of resuming, and
// the place stays stored for next time, until the video plays past it.
void TestPlayerState::aStartElsewhereKeepsThePlace()
{
    QFETCH(QStringList, ticks);
    QFETCH(bool, reached);
    m_fresh->state.recentProvider().add(clipA);
    PositionsNotifier &positions = m_fresh->state.positionsProvider();
    positions.remember(clipA, 60);
    m_fresh->state.queueProvider().start({clipA});
    auto player = makePlayer();
    QSignalSpy seeked(player.get(), &PlayerState::seeked);
    player->onEvent(u"ready"_s);
    // The length is given before the ticks. Without it no place would be stored at all, and the
    // old one would be kept for the wrong reason.
    player->onEvent(u"duration:180.0"_s);
    player->onEvent(u"playing"_s);
    for (const QString &at : ticks)
        player->onEvent(u"tick:"_s + at);

    QCOMPARE(player->resumeText().isEmpty(), !reached);
    QCOMPARE(seeked.count(), reached ? 1 : 0);
    QCOMPARE(player->position(), ticks.last().toDouble());
    if (reached) {
        // Once there, ticks move the stored place as usual, even back from 60 to 56.5.
        QCOMPARE(positions.place(clipA), ticks.last().toDouble());
        return;
    }
    player->close();  // saved as the screen leaves
    // The video was last at 5.9 or 58.0, yet 60 is kept: a start elsewhere must not cost the user
    // the place.
    QCOMPARE(positions.place(clipA), 60.0);
    QCOMPARE(m_fresh->prefs.object(u"positions"_s), QJsonObject({{clipA, 60.0}}));
    // Watched from its beginning on past the place, the video is where it was watched to.
    auto again = makePlayer();
    again->onEvent(u"ready"_s);
    again->onEvent(u"duration:180.0"_s);
    again->onEvent(u"playing"_s);
    for (const QString &at : ticks)
        again->onEvent(u"tick:"_s + at);
    // 70 is past the 60 asked for, so from here on the ticks are stored again.
    again->onEvent(u"tick:70.0"_s);
    QCOMPARE(positions.place(clipA), 70.0);
}

void TestPlayerState::startOverGoesToTheBeginning()
{
    m_fresh->state.recentProvider().add(clipA);
    m_fresh->state.positionsProvider().remember(clipA, 60);
    m_fresh->state.queueProvider().start({clipA});
    auto player = makePlayer();
    RecordingHandle handle;
    player->setHandle(&handle);
    QSignalSpy seeked(player.get(), &PlayerState::seeked);
    player->onEvent(u"ready"_s);
    player->onEvent(u"duration:180.0"_s);
    player->onEvent(u"playing"_s);
    // Near enough to 60 to count as resumed, which brings up the text that offers to start over.
    player->onEvent(u"tick:61.0"_s);
    QVERIFY(!player->resumeText().isEmpty());

    player->startOver();
    QCOMPARE(handle.commands, QStringList{u"seekTo 0"_s});
    QCOMPARE(player->resumeText(), QString());
    // Set at once, without waiting for a tick from the page.
    QCOMPARE(player->position(), 0.0);
    // The last signal, as the resume above already told a jump of its own.
    QCOMPARE(seeked.last().first().toDouble(), 0.0);
    QCOMPARE(m_fresh->state.positionsProvider().place(clipA), std::nullopt);
}

void TestPlayerState::seeksReachThePage_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("keys");  // of Shortcuts: what the player is asked
    QTest::addColumn<QString>("command");
    QTest::addColumn<double>("position");  // where the app then has the video

    // From 100 s into a video of 180 s.
    const QString tikTok = u"https://www.tiktok.com/@a/video/7312345678901234567"_s;
    QTest::newRow("back 5 s") << clipA << u"seekBy -5"_s << u"seekBy -5"_s << 95.0;
    QTest::newRow("forward 10 s") << clipA << u"seekBy 10"_s << u"seekBy 10"_s << 110.0;
    // The command keeps the -200 as asked, while the position the app works out, 100 - 200, stops
    // at 0.
    QTest::newRow("back past the start") << clipA << u"seekBy -200"_s << u"seekBy -200"_s << 0.0;
    QTest::newRow("to a place") << clipA << u"seekTo 90"_s << u"seekTo 90"_s << 90.0;
    // A seek to a place is cut to the length before it is sent, so the page gets 180 and not 500.
    QTest::newRow("past the end") << clipA << u"seekTo 500"_s << u"seekTo 180"_s << 180.0;
    // Tenths are of the length: 180 * 7 / 10 = 126. The TikTok row gives 180 * 5 / 10 = 90 in the
    // same way.
    QTest::newRow("to seven tenths") << clipA << u"tenth 7"_s << u"seekTo 126"_s << 126.0;
    QTest::newRow("to the start") << clipA << u"tenth 0"_s << u"seekTo 0"_s << 0.0;
    QTest::newRow("to the end") << clipA << u"end"_s << u"seekTo 180"_s << 180.0;
    QTest::newRow("a TikTok video") << tikTok << u"tenth 5"_s << u"seekTo 90"_s << 90.0;
}

// Each seek reaches the page as one command, and the desktop hears of the jump.
void TestPlayerState::seeksReachThePage()
{
    QFETCH(QString, link);
    QFETCH(QString, keys);
    QFETCH(QString, command);
    QFETCH(double, position);
    m_fresh->state.queueProvider().start({link});
    auto player = makePlayer();
    RecordingHandle handle;
    player->setHandle(&handle);
    QSignalSpy seeked(player.get(), &PlayerState::seeked);
    // Turns a row's words into a call: "tenth 7" becomes seekToTenth(7). A word that matches none
    // of the three, here "end", goes to seekToEnd(), so a misspelt row would end up there too.
    const auto ask = [&player, &keys] {
        const QStringList words = keys.split(u' ');
        if (words[0] == u"seekBy")
            player->seekBy(words[1].toInt());
        else if (words[0] == u"seekTo")
            player->seekTo(words[1].toDouble());
        else if (words[0] == u"tenth")
            player->seekToTenth(words[1].toInt());
        else
            player->seekToEnd();
    };
    // Unlike play and pause, a seek asked too early is dropped, not kept for later: the list below
    // holds one command after two calls.
    ask();  // before the page takes commands: nothing
    QCOMPARE(handle.commands, QStringList());
    player->onEvent(u"ready"_s);
    player->onEvent(u"playing"_s);
    player->onEvent(u"duration:180"_s);
    // Brings the video to 100 s, from which the rows count. No place was stored for it, so this is
    // no jump and the single signal below comes from the seek.
    player->onEvent(u"tick:100"_s);

    ask();
    QCOMPARE(handle.commands, QStringList{command});
    // The app moves its own position at once, before the page reports from the new place.
    QCOMPARE(player->position(), position);
    QCOMPARE(seeked.count(), 1);
    QCOMPARE(seeked.first().first().toDouble(), position);
}

// The speed chosen reaches each page that takes commands, and a TikTok page, whose player has
// no speed, is never asked.
void TestPlayerState::speedReachesThePage()
{
    const QString tikTok = u"https://www.tiktok.com/@a/video/7312345678901234567"_s;
    m_fresh->state.queueProvider().start({clipA, tikTok});
    SpeedNotifier &speed = m_fresh->state.speedProvider();
    // Chosen before there is a player or a page, so it can reach the page only through what
    // happens at ready.
    speed.set(1.5);
    auto player = makePlayer();
    RecordingHandle handle;
    player->setHandle(&handle);
    QVERIFY(player->speedAdjustable());
    QCOMPARE(player->speedTexts().at(player->speedIndex()), u"1.5×"_s);
    player->onEvent(u"ready"_s);
    QCOMPARE(handle.commands, QStringList{u"setRate 1.5"_s});
    player->setSpeedIndex(7);
    // The choice goes both ways: into the shared speed, where the next page finds it, and to the
    // page that is ready now.
    QCOMPARE(speed.value(), 2.0);
    QCOMPARE(handle.commands, QStringList({u"setRate 1.5"_s, u"setRate 2"_s}));

    player->next();
    // Emptied so that the check below covers the TikTok page alone.
    handle.commands.clear();
    QVERIFY(!player->speedAdjustable());
    QVERIFY(player->note().contains(u"normal speed only"_s));
    player->onEvent(u"ready"_s);
    // The shared speed still goes down from 2 to 1.75, as the last line shows, but the page is not
    // told, neither now nor at ready.
    speed.slower();
    QCOMPARE(handle.commands, QStringList());
    m_fresh->state.langProvider().set(u"fr"_s);
    // The texts follow the language down to the decimal sign: 1,75 with a comma in French.
    QCOMPARE(player->speedTexts().at(player->speedIndex()), u"1,75×"_s);
}

// Runs on a QCoreApplication, which has the event loop that timers, signals and network need but
// no windows. The .moc include has to follow because the Q_OBJECT class is defined in a source
// file.
QTEST_GUILESS_MAIN(TestPlayerState)
#include "tst_player_state.moc"
