#include "links/resolve_client.h"
#include "state/queue.h"
#include "state/router.h"
#include "support/fake_clipboard.h"
#include "support/fresh_state.h"
#include "support/resolve_stand_in.h"
#include "support/sample_links.h"
#include "screens/queue_screen_state.h"

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString youtube = u"https://youtu.be/dQw4w9WgXcQ"_s;
const QString tiktok = u"https://www.tiktok.com/@quill/video/7301234567890123456"_s;
const QString tiktokShort = u"https://vm.tiktok.com/ZMabc123/"_s;
const QString tiktok2 = u"https://www.tiktok.com/@quill/video/7309999999999999999"_s;
const QString tiktokShort2 = u"https://vm.tiktok.com/ZMdef456/"_s;
const QString unresolvable = u"https://vm.tiktok.com/unknown/"_s;
const QString invalid = u"That's not a recognised link. Try a TikTok, YouTube or video file link."_s;
const QString queueFull = u"The queue is full (10 links max)."_s;

} // namespace

class TestQueueScreenState : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void add_data();
    void add();
    void messagesFollowTheLanguage();
    void interleavedFlows();
    void leavingWhileResolving();
    void paste_data();
    void paste();

private:
    QueueNotifier &queue() { return m_fresh->state.queueProvider(); }

    std::unique_ptr<FreshState> m_fresh;
    std::unique_ptr<Router> m_router;
    std::unique_ptr<StandInResolver> m_links;
    FakeClipboard m_clipboard;
    QPointer<QueueScreenState> m_screen;
};

void TestQueueScreenState::init()
{
    m_fresh = std::make_unique<FreshState>();
    m_router = std::make_unique<Router>();
    m_links = std::make_unique<StandInResolver>();
    m_links->service.fullAddresses.insert(tiktokShort, tiktok);
    m_links->service.fullAddresses.insert(tiktokShort2, tiktok2);
    m_clipboard = FakeClipboard();
    m_screen = new QueueScreenState(m_fresh->state, *m_router, m_clipboard, m_links->resolver);
}

void TestQueueScreenState::cleanup()
{
    delete m_screen;
}

void TestQueueScreenState::add_data()
{
    QTest::addColumn<int>("before");  // entries queued beforehand
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("emptied");
    QTest::addColumn<bool>("resolves");  // the busy flag goes on, then off

    QTest::newRow("three links into a queue of eight")
        << 8 << youtube + u"\n"_s + tiktokShort + u" https://youtu.be/third33abc"_s
        << QStringList{youtube, tiktok} << queueFull << true << true;
    QTest::newRow("one recognised, one unknown")
        << 2 << u"https://example.org/page "_s + youtube << QStringList{youtube} << QString()
        << true << true;
    QTest::newRow("a short link the service cannot expand")
        << 0 << unresolvable << QStringList() << invalid << false << true;
    QTest::newRow("no address (capital scheme)")
        << 3 << u"HTTPS://YOUTU.BE/DQW4W9WGXCQ"_s << QStringList() << invalid << false << false;
    QTest::newRow("a full queue") << 10 << youtube << QStringList() << queueFull << false << true;
    QTest::newRow("the same link twice")
        << 1 << youtube + u" "_s + youtube << QStringList{youtube, youtube} << QString() << true
        << true;
}

void TestQueueScreenState::add()
{
    QFETCH(int, before);
    QFETCH(QString, field);
    QFETCH(QStringList, added);
    QFETCH(QString, error);
    QFETCH(bool, emptied);
    QFETCH(bool, resolves);
    queue().start(queuedLinks(before));
    queue().playAt(before - 1);
    const int index = queue().index();
    QSignalSpy busy(m_screen.data(), &QueueScreenState::busyChanged);

    m_screen->setInput(field);
    QCoro::waitFor(m_screen->runAdd());

    QCOMPARE(queue().items(), queuedLinks(before) + added);
    QCOMPARE(queue().index(), index == -1 && !added.isEmpty() ? 0 : index);
    QCOMPARE(m_screen->error(), error);
    QCOMPARE(m_screen->input(), emptied ? QString() : field);
    QVERIFY(!m_screen->busy());
    QCOMPARE(busy.count(), resolves ? 2 : 0);
    QCOMPARE(m_router->stack(), QList{Router::Route::Home}); // adding never opens the player
}

void TestQueueScreenState::messagesFollowTheLanguage()
{
    m_fresh->state.langProvider().set(u"fr"_s);
    m_screen->setInput(u"no link"_s);
    QCoro::waitFor(m_screen->runAdd());
    QCOMPARE(m_screen->error(),
             u"Ce n'est pas un lien reconnu. Essayez un lien TikTok, YouTube ou un fichier vidéo."_s);
    QVERIFY(m_screen->error() != invalid);
}

// A flow started later can finish first; the one that finishes last has the last word on
// the busy flag, the field and the message.
void TestQueueScreenState::interleavedFlows()
{
    m_links->service.hold();
    m_screen->setInput(tiktokShort + u" "_s + tiktokShort2);
    auto first = m_screen->runAdd();
    QTRY_COMPARE_WITH_TIMEOUT(m_links->service.asked.size(), 1, 10000);
    m_screen->setInput(unresolvable);
    auto second = m_screen->runAdd();
    QTRY_COMPARE_WITH_TIMEOUT(m_links->service.asked.size(), 2, 10000);
    QVERIFY(m_screen->busy());

    // Both waiting links are answered; the first flow's next link waits again.
    m_links->service.release();
    m_links->service.hold();
    QTRY_VERIFY_WITH_TIMEOUT(second.isReady(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(m_links->service.asked.size(), 3, 10000);
    QCOMPARE(queue().items(), QStringList{tiktok});
    QVERIFY(!m_screen->busy());
    QCOMPARE(m_screen->error(), invalid);
    QCOMPARE(m_screen->input(), unresolvable);
    QVERIFY(!first.isReady());

    m_links->service.release();
    QCoro::waitFor(std::move(first));
    QCOMPARE(queue().items(), QStringList({tiktok, tiktok2}));
    QVERIFY(!m_screen->busy());
    QCOMPARE(m_screen->error(), QString());
    QCOMPARE(m_screen->input(), QString());
}

void TestQueueScreenState::leavingWhileResolving()
{
    queue().start({youtube});
    m_links->service.hold();
    m_screen->setInput(tiktokShort + u" "_s + tiktokShort2 + u" https://youtu.be/after1abc"_s);
    auto run = m_screen->runAdd();
    QTRY_COMPARE_WITH_TIMEOUT(m_links->service.asked.size(), 1, 10000);
    m_links->service.release();
    m_links->service.hold();
    QTRY_COMPARE_WITH_TIMEOUT(m_links->service.asked.size(), 2, 10000);
    QCOMPARE(queue().items(), QStringList({youtube, tiktok}));

    delete m_screen; // the screen goes while the second link is resolved
    m_links->service.release();
    QCoro::waitFor(std::move(run));

    QCOMPARE(queue().items(), QStringList({youtube, tiktok}));
    QCOMPARE(queue().index(), 0);
}

void TestQueueScreenState::paste_data()
{
    QTest::addColumn<bool>("refuses");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("items");

    QTest::newRow("no text") << false << QString() << u"kept"_s << QString() << QStringList();
    QTest::newRow("refused") << true << QString() << u"kept"_s << QString() << QStringList();
    QTest::newRow("text without an address")
        << false << u"just words"_s << u"just words"_s << invalid << QStringList();
    QTest::newRow("a link") << false << youtube << QString() << QString() << QStringList{youtube};
    QTest::newRow("ten megabytes, the link at the end")
        << false << tenMegabytesEndingWith(youtube) << QString() << QString()
        << QStringList{youtube};
}

void TestQueueScreenState::paste()
{
    QFETCH(bool, refuses);
    QFETCH(QString, clipboard);
    QFETCH(QString, input);
    QFETCH(QString, error);
    QFETCH(QStringList, items);
    m_screen->setInput(u"kept"_s);
    m_clipboard.content = clipboard;
    m_clipboard.refuses = refuses;
    qsizetype longest = 0;
    const QObject probe;
    connect(m_screen, &QueueScreenState::inputChanged, &probe,
            [&] { longest = std::max(longest, m_screen->input().size()); });

    QCoro::waitFor(m_screen->runPaste());

    QVERIFY(longest <= LinkFieldState::inputLimit);
    QCOMPARE(m_screen->input(), input);
    QCOMPARE(m_screen->error(), error);
    QCOMPARE(queue().items(), items);
}

QTEST_GUILESS_MAIN(TestQueueScreenState)
#include "tst_queue_screen_state.moc"
