/*
 * Checks how shared texts become queue entries. ShareInbox calls "consume" on the native side of a
 * method channel, picks the links out of the texts, has short ones expanded, fills the queue and
 * runs a callback, counted in m_opened. The native side is played by SharedTexts or by a handler
 * set in the test, and the network by StandInResolver, whose answers can be held back. The first
 * tests cover the channel itself, the later ones the inbox on top of it.
 */
#include "links/resolve_client.h"
#include "platform/method_channel.h"
#include "platform/shared_texts.h"
#include "state/queue.h"
#include "links/share_inbox.h"
#include "state/state.h"
#include "support/fresh_state.h"
#include "support/resolve_stand_in.h"

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>
#include <stdexcept>

using namespace Qt::StringLiterals;

using Side = MethodChannelHub::Side;

namespace {

const QString shareChannel = ShareInbox::channelName;
const QString youtube = u"https://youtu.be/dQw4w9WgXcQ"_s;
const QString tiktok = u"https://www.tiktok.com/@quill/video/7301234567890123456"_s;
const QString tiktokShort = u"https://vm.tiktok.com/ZMabc123/"_s;
// Queued before each test, so finding it alone in the queue shows that nothing was taken.
const QString previous = u"https://youtu.be/previous01"_s;

QStringList links(int count, const QString &prefix = u"video"_s)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list.append(u"https://youtu.be/%1%2"_s.arg(prefix).arg(i, 2, 10, QChar(u'0')));
    return list;
}

// A native side answering "consume" with one fixed reply, or failing.
MethodHandler answering(QVariant reply, bool fails = false)
{
    return [reply, fails](QString method, QVariant) -> QCoro::Task<QVariant> {
        // Thrown inside a coroutine, so the task carries the exception to whoever awaits it; the
        // call itself does not throw.
        if (fails)
            throw std::runtime_error("share extension crashed");
        // Methods other than "consume" get an invalid QVariant, which stands for a null reply.
        co_return method == u"consume" ? reply : QVariant();
    };
}

// Calls `method` and keeps the reply when it comes, without waiting for it.
QCoro::Task<> call(MethodChannel channel, QString method,
                   std::shared_ptr<std::optional<MethodReply>> reply)
{
    *reply = co_await channel.invoke(std::move(method));
}

} // namespace

class TestShareInbox : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void callsReachTheOtherSide();
    void channelErrors();
    void take_data();
    void take();
    void replies_data();
    void replies();
    void startTakesPendingAndLaterArrivals();
    void sharedIsAnsweredOnceHandled();
    void noNativeSide();
    void consumeHandsOverOnce();
    void inboxGoneWhileResolving();

private:
    std::unique_ptr<ShareInbox> makeInbox();

    std::unique_ptr<FreshState> m_fresh;
    std::unique_ptr<StandInResolver> m_links;
    std::unique_ptr<MethodChannelHub> m_hub;
    // How often the inbox ran its open callback in the current test.
    int m_opened = 0;
};

void TestShareInbox::init()
{
    m_fresh = std::make_unique<FreshState>();
    m_links = std::make_unique<StandInResolver>();
    m_links->service.fullAddresses.insert(tiktokShort, tiktok);
    m_hub = std::make_unique<MethodChannelHub>();
    m_opened = 0;
    m_fresh->state.queueProvider().start({previous});
}

// Takes things down in the reverse of the order init() built them. Inboxes are locals of the tests
// and already gone by now, so none is left using the state or the resolver.
void TestShareInbox::cleanup()
{
    m_hub.reset();
    m_links.reset();
    m_fresh.reset();
}

// Called by each test at the point it chooses, since some need texts to be waiting before the
// inbox exists.
std::unique_ptr<ShareInbox> TestShareInbox::makeInbox()
{
    return std::make_unique<ShareInbox>(m_fresh->state, m_links->resolver, [this] { ++m_opened; },
                                        m_hub->channel(shareChannel, Side::app));
}

void TestShareInbox::callsReachTheOtherSide()
{
    MethodChannel app = m_hub->channel(shareChannel, Side::app);
    MethodChannel native = m_hub->channel(shareChannel, Side::native);
    QStringList heardByNative;
    native.setHandler([&heardByNative](QString method, QVariant arguments) -> QCoro::Task<QVariant> {
        heardByNative << method << arguments.toString();
        co_return QStringList{u"from native"_s};
    });
    app.setHandler([](QString method, QVariant) -> QCoro::Task<QVariant> {
        co_return u"app heard "_s + method;
    });

    const MethodReply fromNative = QCoro::waitFor(app.invoke(u"consume"_s, u"argument"_s));
    QVERIFY(fromNative.ok());
    QCOMPARE(fromNative.value.toStringList(), QStringList{u"from native"_s});
    QCOMPARE(heardByNative, (QStringList{u"consume"_s, u"argument"_s}));

    const MethodReply fromApp = QCoro::waitFor(native.invoke(u"shared"_s));
    QCOMPARE(fromApp.value.toString(), u"app heard shared"_s);
    // Two entries are the method and argument of the first call; the second call went the other
    // way and added nothing.
    QCOMPARE(heardByNative.size(), 2);  // a side never answers its own calls

    // Channels are apart by name.
    const MethodReply elsewhere = QCoro::waitFor(m_hub->channel(u"other"_s, Side::app).invoke(u"consume"_s));
    QVERIFY(!elsewhere.ok());
}

void TestShareInbox::channelErrors()
{
    MethodChannel app = m_hub->channel(shareChannel, Side::app);
    MethodChannel native = m_hub->channel(shareChannel, Side::native);

    // A call without a handler ends in an error reply; it neither throws nor waits for one to be
    // set.
    const MethodReply unanswered = QCoro::waitFor(app.invoke(u"consume"_s));
    QCOMPARE(unanswered.error, u"no handler for quillmoor/share"_s);
    QVERIFY(!unanswered.value.isValid());

    // The text of the exception becomes the error of the reply, so the caller sees a failed call
    // and no exception.
    native.setHandler(answering({}, true));
    QCOMPARE(QCoro::waitFor(app.invoke(u"consume"_s)).error, u"share extension crashed"_s);

    // An empty handler takes the old one away, which brings back the first error.
    native.setHandler({});
    QCOMPARE(QCoro::waitFor(app.invoke(u"consume"_s)).error, u"no handler for quillmoor/share"_s);
}

void TestShareInbox::take_data()
{
    QTest::addColumn<QStringList>("before");    // the queue
    QTest::addColumn<bool>("playing");
    QTest::addColumn<QStringList>("shared");
    QTest::addColumn<QStringList>("after");     // the queue
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("opens");

    // With nothing playing, the shared links replace the queue, so previous disappears.
    QTest::newRow("short link and a sentence, nothing playing")
        << QStringList{previous} << false
        << QStringList{u"Look at this "_s + tiktokShort, u"This one made my day"_s}
        << QStringList{tiktok} << 0 << true;
    // The queue holds ten: video00 to video09 stay, video10 and video11 are dropped.
    QTest::newRow("twelve links, nothing playing")
        << QStringList{previous} << false << links(12) << links(10) << 0 << true;
    // While playing, links are appended and the index stays: 8 queued plus 3 shared would be 11,
    // so the last one is dropped.
    QTest::newRow("three links while playing, queue of 8")
        << links(8, u"queued"_s) << true << links(3)
        << links(8, u"queued"_s) + links(2) << 0 << true;
    // Nothing fits any more, yet the callback still runs, because a usable link was shared.
    QTest::newRow("one link while playing, queue full")
        << links(10, u"queued"_s) << true << QStringList{youtube}
        << links(10, u"queued"_s) << 0 << true;
    // Order follows the texts first and then the position within each text; a line break separates
    // links as a space does.
    QTest::newRow("several links in one text, in order across texts")
        << QStringList{previous} << false
        << QStringList{u"first "_s + youtube + u" then\n"_s + tiktok, links(1).first()}
        << QStringList{youtube, tiktok, links(1).first()} << 0 << true;
    QTest::newRow("unrecognised and unexpandable links dropped")
        << QStringList{previous} << false
        << QStringList{u"https://example.org/page https://vm.tiktok.com/unknown/ "_s + youtube}
        << QStringList{youtube} << 0 << true;
    QTest::newRow("texts without addresses")
        << QStringList{previous} << false
        << QStringList{u"no link here"_s, u"www.youtube.com/watch?v=dQw4w9WgXcQ"_s, u""_s}
        << QStringList{previous} << 0 << false;
    QTest::newRow("only unrecognised links, while playing")
        << QStringList{previous} << true << QStringList{u"https://example.org/page"_s}
        << QStringList{previous} << 0 << false;
}

void TestShareInbox::take()
{
    QFETCH(QStringList, before);
    QFETCH(bool, playing);
    QFETCH(QStringList, shared);
    QFETCH(QStringList, after);
    QFETCH(int, index);
    QFETCH(bool, opens);
    QueueNotifier &queue = m_fresh->state.queueProvider();
    // Replaces the queue that init() started.
    queue.start(before);
    m_fresh->state.playingProvider().set(playing);
    SharedTexts native(m_hub->channel(shareChannel, Side::native));
    native.arrive(shared);  // kept: nothing answers "shared" yet
    const auto inbox = makeInbox();

    QCoro::waitFor(inbox->consume());

    QCOMPARE(queue.items(), after);
    QCOMPARE(queue.index(), index);
    // At most one call for each consume(), even where twelve links came in.
    QCOMPARE(m_opened, opens ? 1 : 0);
}

void TestShareInbox::replies_data()
{
    QTest::addColumn<QVariant>("reply");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QStringList>("queued");  // empty: the queue stays, nothing opens

    // A QVariantList of strings is accepted just as a QStringList is.
    QTest::newRow("list of texts as variants") << QVariant(QVariantList{youtube}) << false
                                               << QStringList{youtube};
    // The handler fails even though it was given a good link, so nothing of that link may reach
    // the queue.
    QTest::newRow("error reply") << QVariant(QStringList{youtube}) << true << QStringList();
    QTest::newRow("null") << QVariant() << false << QStringList();
    QTest::newRow("empty list") << QVariant(QStringList()) << false << QStringList();
    QTest::newRow("a text, not a list") << QVariant(youtube) << false << QStringList();
    // One entry that is not a text spoils the whole reply; the good link before it is not taken
    // either.
    QTest::newRow("list holding a number") << QVariant(QVariantList{youtube, 3}) << false
                                           << QStringList();
}

void TestShareInbox::replies()
{
    QFETCH(QVariant, reply);
    QFETCH(bool, fails);
    QFETCH(QStringList, queued);
    m_hub->channel(shareChannel, Side::native).setHandler(answering(reply, fails));
    const auto inbox = makeInbox();

    QCoro::waitFor(inbox->consume());

    const QStringList expected = queued.isEmpty() ? QStringList{previous} : queued;
    QCOMPARE(m_fresh->state.queueProvider().items(), expected);
    QCOMPARE(m_opened, queued.isEmpty() ? 0 : 1);
}

void TestShareInbox::startTakesPendingAndLaterArrivals()
{
    SharedTexts native(m_hub->channel(shareChannel, Side::native));
    // Arrives before there is an inbox, so start() has to fetch it; the announcement itself
    // reached nobody.
    native.arrive({tiktokShort});
    const auto inbox = makeInbox();

    inbox->start();
    // start() does not hand back anything to wait for, so the effect is polled while the event
    // loop runs.
    QTRY_COMPARE(m_opened, 1);
    QCOMPARE(m_fresh->state.queueProvider().items(), QStringList{tiktok});

    // Makes the next arrival append to the queue; otherwise youtube would replace tiktok.
    m_fresh->state.playingProvider().set(true);
    native.arrive({youtube});
    QTRY_COMPARE(m_opened, 2);
    QCOMPARE(m_fresh->state.queueProvider().items(), (QStringList{tiktok, youtube}));
}

void TestShareInbox::sharedIsAnsweredOnceHandled()
{
    MethodChannel native = m_hub->channel(shareChannel, Side::native);
    QStringList pending;
    native.setHandler([&pending](QString method, QVariant) -> QCoro::Task<QVariant> {
        // std::exchange hands over the texts and empties the list in one step, so a further
        // "consume" finds nothing to deliver twice.
        co_return method == u"consume" ? QVariant(std::exchange(pending, {})) : QVariant();
    });
    const auto inbox = makeInbox();
    inbox->start();
    // Holds the expansion back, so that the handling of "shared" stops halfway and can be
    // observed.
    m_links->service.hold();
    // Filled once start() has returned. Had the link been there before, start() would have fetched
    // it, and the "shared" call would prove nothing.
    pending = {tiktokShort};

    // Shared with the coroutine in call(), which writes to it later and may still be running if a
    // check fails and the test returns early.
    const auto reply = std::make_shared<std::optional<MethodReply>>();
    call(native, u"shared"_s, reply);
    // The link has reached the resolver, so the call is now waiting for the expansion and must not
    // have been answered yet.
    QTRY_COMPARE(m_links->service.asked, QStringList{tiktokShort});
    QVERIFY(!reply->has_value());
    QCOMPARE(m_opened, 0);

    m_links->service.release();
    QTRY_VERIFY(reply->has_value());
    QVERIFY((*reply)->ok());
    QVERIFY(!(*reply)->value.isValid());
    QCOMPARE(m_fresh->state.queueProvider().items(), QStringList{tiktok});
    QCOMPARE(m_opened, 1);

    // Anything else the native side calls is answered at once, and does nothing.
    pending = {youtube};
    const MethodReply other = QCoro::waitFor(native.invoke(u"open"_s));
    QVERIFY(other.ok());
    QVERIFY(!other.value.isValid());
    // Still there, so "open" did not lead to a "consume".
    QCOMPARE(pending, QStringList{youtube});
}

void TestShareInbox::noNativeSide()
{
    // No handler is set on the native side, so each "consume" gets an error reply. The inbox
    // treats that as nothing shared, and still answers "shared" without an error.
    const auto inbox = makeInbox();
    inbox->start();
    QCoro::waitFor(inbox->consume());
    const MethodReply reply =
        QCoro::waitFor(m_hub->channel(shareChannel, Side::native).invoke(u"shared"_s));

    QVERIFY(reply.ok());
    QCOMPARE(m_fresh->state.queueProvider().items(), QStringList{previous});
    QCOMPARE(m_opened, 0);
}

void TestShareInbox::consumeHandsOverOnce()
{
    SharedTexts native(m_hub->channel(shareChannel, Side::native));
    MethodChannel app = m_hub->channel(shareChannel, Side::app);
    // With nothing kept, the reply is null and not an empty list.
    QVERIFY(!QCoro::waitFor(app.invoke(u"consume"_s)).value.isValid());

    // No handler is set on the app side, so both arrivals are kept and handed over as one list, in
    // order: a, b, then c.
    native.arrive({u"a"_s, u"b"_s});
    native.arrive({u"c"_s});
    const MethodReply first = QCoro::waitFor(app.invoke(u"consume"_s));
    QCOMPARE(first.value.toStringList(), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    QVERIFY(!QCoro::waitFor(app.invoke(u"consume"_s)).value.isValid());

    // Handing over leaves the store usable; later texts collect anew, without the old ones.
    native.arrive({u"d"_s});
    QCOMPARE(QCoro::waitFor(app.invoke(u"consume"_s)).value.toStringList(), QStringList{u"d"_s});
}

void TestShareInbox::inboxGoneWhileResolving()
{
    SharedTexts native(m_hub->channel(shareChannel, Side::native));
    auto inbox = makeInbox();
    inbox->start();
    m_links->service.hold();
    native.arrive({tiktokShort, youtube});
    // Only the short link is looked up at this point. The inbox is now suspended in the middle of
    // its work, with youtube not yet queued.
    QTRY_COMPARE(m_links->service.asked, QStringList{tiktokShort});
    // Set up before release(), so the signal cannot be missed. It shows that the answer did
    // arrive; without it, an unchanged queue might only mean that nothing had happened yet.
    QSignalSpy answered(&m_links->network, &QNetworkAccessManager::finished);

    // Destroys the inbox while its lookup is pending. The late answer must neither touch the queue
    // nor run the callback, and youtube is lost along with the short link.
    inbox.reset();
    m_links->service.release();

    QTRY_COMPARE(answered.count(), 1);
    QCOMPARE(m_fresh->state.queueProvider().items(), QStringList{previous});
    QCOMPARE(m_opened, 0);
}

QTEST_GUILESS_MAIN(TestShareInbox)
#include "tst_share_inbox.moc"
