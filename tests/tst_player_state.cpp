#include "player/app_pip.h"
#include "state/queue.h"
#include "support/fresh_state.h"
#include "support/notify_without_bus.h"
#include "player/player_state.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(PlayerState::Page)

namespace {

const QString clipA = u"https://cdn.example/a.webm"_s;
const QString clipB = u"https://cdn.example/b.webm"_s;

// A play handle that records the commands it is given.
class RecordingHandle : public PlayerHandle {
public:
    QStringList commands;
    void play() override { commands.append(u"play"_s); }
    void pause() override { commands.append(u"pause"_s); }
};

} // namespace

class TestPlayerState : public QObject {
    Q_OBJECT

private slots:
    void init();
    void pages_data();
    void pages();
    void nextLabelCountsWhatFollows_data();
    void nextLabelCountsWhatFollows();
    void events();
    void endedMovesOnThenEndsTheQueue();
    void sameLinkTextKeepsThePlayer();
    void toggleBeforeAnyEvent();
    void asksForNotificationsOnlyForPlayableLinks();
    void badgesSpeakTheLanguage();
    void liveOpensTheOriginalOutside();

private:
    std::unique_ptr<PlayerState> makePlayer();

    std::unique_ptr<FreshState> m_fresh;
    std::unique_ptr<AppPip> m_pip;
    std::unique_ptr<Notify> m_notify;
    QList<QUrl> m_opened;
};

void TestPlayerState::init()
{
    m_fresh = std::make_unique<FreshState>();
    m_pip = std::make_unique<AppPip>();
    m_notify = notifyWithoutBus(m_fresh->dir.path());
    m_opened.clear();
}

std::unique_ptr<PlayerState> TestPlayerState::makePlayer()
{
    return std::make_unique<PlayerState>(m_fresh->state, *m_pip, *m_notify,
                                         QUrl(u"http://127.0.0.1:9/"_s), [this](const QUrl &url) {
                                             m_opened.append(url);
                                             return true;
                                         });
}

void TestPlayerState::pages_data()
{
    QTest::addColumn<QStringList>("queue");
    QTest::addColumn<int>("index");
    QTest::addColumn<PlayerState::Page>("page");
    QTest::addColumn<QString>("pageUrl");
    QTest::addColumn<bool>("portrait");

    using P = PlayerState::Page;
    QTest::newRow("empty queue") << QStringList() << -1 << P::Nothing << QString() << false;
    QTest::newRow("position outside the list") << QStringList{clipA} << 4 << P::Nothing << QString()
                                               << false;
    QTest::newRow("facebook") << QStringList{u"https://fb.watch/x/"_s} << 0 << P::NotSupported
                              << QString() << false;
    QTest::newRow("tiktok live") << QStringList{u"https://www.tiktok.com/@a/live"_s} << 0 << P::Live
                                 << QString() << true;
    QTest::newRow("tiktok video")
        << QStringList{u"https://www.tiktok.com/@a/video/7312345678901234567"_s} << 0 << P::Player
        << u"http://127.0.0.1:9/player?p=tiktok&id=7312345678901234567"_s << true;
    QTest::newRow("youtube live is played")
        << QStringList{u"https://www.youtube.com/live/jfKfPfyJRdk"_s} << 0 << P::Player
        << u"http://127.0.0.1:9/player?p=youtube&id=jfKfPfyJRdk"_s << false;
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
    m_fresh->prefs.setStringList(u"queue"_s, queue);
    m_fresh->prefs.setInteger(u"queue_index"_s, index);
    auto player = makePlayer();
    QCOMPARE(player->page(), page);
    QCOMPARE(player->pageUrl().toString(QUrl::FullyEncoded), pageUrl);
    QCOMPARE(player->portrait(), portrait);
}

void TestPlayerState::nextLabelCountsWhatFollows_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("label");
    QTest::newRow("three follow") << 0 << u"Next (3)"_s;
    QTest::newRow("last") << 3 << u"Next"_s;
}

void TestPlayerState::nextLabelCountsWhatFollows()
{
    QFETCH(int, index);
    QFETCH(QString, label);
    m_fresh->state.queueProvider().start({clipA, clipB, clipA, clipB});
    m_fresh->state.queueProvider().playAt(index);
    auto player = makePlayer();
    QCOMPARE(player->nextLabel(), label);
}

void TestPlayerState::events()
{
    m_fresh->state.queueProvider().start({clipA, clipB});
    auto player = makePlayer();
    QVERIFY(player->playing());

    player->onEvent(u"paused"_s);
    QVERIFY(!player->playing());
    QVERIFY(!m_fresh->state.playingProvider().value());
    player->onEvent(u"tick:12.5"_s); // progress changes nothing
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
    QSignalSpy replaced(player.get(), &PlayerState::playerReplaced);
    QSignalSpy notices(player.get(), &PlayerState::noticeRequested);

    player->onEvent(u"ended"_s);
    QCOMPARE(m_fresh->state.queueProvider().value().index, 1);
    QCOMPARE(player->link(), clipB);
    QCOMPARE(replaced.count(), 1);
    QCOMPARE(notices.count(), 0);

    player->onEvent(u"ended"_s);
    QCOMPARE(m_fresh->state.queueProvider().value().index, 1);
    QCOMPARE(replaced.count(), 1);
    QCOMPARE(notices.count(), 1);
    QCOMPARE(notices.first().first().toString(), u"End of the queue."_s);
}

void TestPlayerState::sameLinkTextKeepsThePlayer()
{
    m_fresh->state.queueProvider().start({clipA, clipA});
    auto player = makePlayer();
    QSignalSpy replaced(player.get(), &PlayerState::playerReplaced);
    player->next();
    QCOMPARE(m_fresh->state.queueProvider().value().index, 1);
    QCOMPARE(replaced.count(), 0);
}

void TestPlayerState::toggleBeforeAnyEvent()
{
    m_fresh->state.queueProvider().start({clipA});
    auto player = makePlayer();
    player->toggle(); // no handle yet: nothing is sent, the control flips all the same
    QVERIFY(!player->playing());

    RecordingHandle handle;
    player->setHandle(&handle);
    player->toggle();
    player->toggle();
    QCOMPARE(handle.commands, QStringList({u"play"_s, u"pause"_s}));
    QVERIFY(!player->playing());
}

void TestPlayerState::asksForNotificationsOnlyForPlayableLinks()
{
    m_fresh->state.queueProvider().start({u"https://www.instagram.com/reel/x/"_s, clipA});
    auto player = makePlayer();
    QCOMPARE(m_fresh->prefs.boolean(u"notif_asked"_s), std::nullopt);
    player->next();
    QCOMPARE(m_fresh->prefs.boolean(u"notif_asked"_s), true);
}

void TestPlayerState::badgesSpeakTheLanguage()
{
    m_fresh->state.queueProvider().start({clipA});
    auto player = makePlayer();
    QVariantMap seek = player->badges().at(3).toMap();
    QCOMPARE(seek.value(u"accessibleName"_s).toString(), u"Seek: available"_s);
    QCOMPARE(player->badges().at(0).toMap().value(u"available"_s).toBool(), false);

    QSignalSpy changed(player.get(), &PlayerState::changed);
    m_fresh->state.langProvider().set(u"fr"_s);
    QVERIFY(changed.count() >= 1);
    seek = player->badges().at(3).toMap();
    QCOMPARE(seek.value(u"accessibleName"_s).toString(), u"Avance: disponible"_s);
    QCOMPARE(player->note(), u"Fichier vidéo direct : le lecteur du système est utilisé."_s);
}

void TestPlayerState::liveOpensTheOriginalOutside()
{
    const QString live = u"https://www.tiktok.com/@a/live"_s;
    m_fresh->state.queueProvider().start({live});
    const auto player = makePlayer();
    QCOMPARE(player->page(), PlayerState::Page::Live);
    player->openOriginal();
    QCOMPARE(m_opened, QList{QUrl(live)});
}

QTEST_GUILESS_MAIN(TestPlayerState)
#include "tst_player_state.moc"
