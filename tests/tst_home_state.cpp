#include "links/resolve_client.h"
#include "state/queue.h"
#include "state/router.h"
#include "support/fresh_state.h"
#include "support/fake_clipboard.h"
#include "support/resolve_stand_in.h"
#include "support/sample_links.h"
#include "screens/home_state.h"

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString youtube = u"https://youtu.be/dQw4w9WgXcQ"_s;
const QString tiktok = u"https://www.tiktok.com/@quill/video/7301234567890123456"_s;
const QString tiktokShort = u"https://vm.tiktok.com/ZMabc123/"_s;

// Gives twelve different links, from video00xyz to video11xyz: the number is padded to two digits.
// As no two are equal, a shorter queue comes from the limit on its length and not from dropped
// duplicates.
QStringList twelveLinks()
{
    QStringList links;
    for (int i = 0; i < 12; ++i)
        links.append(u"https://youtu.be/video%1xyz"_s.arg(i, 2, 10, QChar(u'0')));
    return links;
}

} // namespace

class TestHomeState : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void open_data();
    void open();
    void capitalSchemeFailsAtOnce();
    void leavingWhileResolvingQueuesNothing();
    void pastePlay_data();
    void pastePlay();
    void pasteButton_data();
    void pasteButton();
    void fieldHoldsABoundedText_data();
    void fieldHoldsABoundedText();
    void editingACutTextDropsTheRest();
    void pasteInField_data();
    void pasteInField();
    void clipboardProbe();

private:
    void makeHome();

    std::unique_ptr<FreshState> m_fresh;
    std::unique_ptr<Router> m_router;
    std::unique_ptr<StandInResolver> m_links;
    // Held by value and reset by assignment, so the object handed to the HomeState stays at the
    // same address through a test.
    FakeClipboard m_clipboard;
    // Does not own the object, but turns null when it is deleted. A test may therefore delete the
    // screen itself, and cleanup() then deletes null, which does nothing.
    QPointer<HomeState> m_home;
};

void TestHomeState::init()
{
    m_fresh = std::make_unique<FreshState>();
    m_router = std::make_unique<Router>();
    m_links = std::make_unique<StandInResolver>();
    // The one short link given an answer here; the "unknown" short link in open_data() has none,
    // which makes its expansion fail.
    m_links->service.fullAddresses.insert(tiktokShort, tiktok);
    m_clipboard = FakeClipboard();
    makeHome();
}

// The home goes first, while the state, router and resolver it was given still exist; init()
// replaces those before the next test.
void TestHomeState::cleanup()
{
    delete m_home;
}

void TestHomeState::makeHome()
{
    m_home = new HomeState(m_fresh->state, *m_router, m_clipboard, m_links->resolver);
}

void TestHomeState::open_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("queued");  // empty: nothing opens, "invalid" shows
    QTest::newRow("one link among words")
        << u"watch https://youtu.be/dQw4w9WgXcQ now"_s << QStringList{youtube};
    // Links 00 to 09 are queued in the order of the text; 10 and 11 are left out.
    QTest::newRow("twelve links keep ten") << twelveLinks().join(u'\n') << twelveLinks().first(10);
    QTest::newRow("a tiktok link and an unknown page")
        << u"https://example.org/page "_s + tiktok << QStringList{tiktok};
    QTest::newRow("short link expanded") << tiktokShort << QStringList{tiktok};
    QTest::newRow("facebook kept for the player")
        << u"https://fb.watch/abc/"_s << QStringList{u"https://fb.watch/abc/"_s};
    QTest::newRow("unknown only") << u"https://example.org/page"_s << QStringList();
    QTest::newRow("short link the service cannot expand")
        << u"https://vm.tiktok.com/unknown/"_s << QStringList();
}

void TestHomeState::open()
{
    QFETCH(QString, field);
    QFETCH(QStringList, queued);
    // An earlier queue makes the failing rows meaningful: they must leave this link in place,
    // which an empty queue could not show.
    m_fresh->state.queueProvider().start({u"https://youtu.be/previous1"_s});
    QSignalSpy pushed(m_router.get(), &Router::pushed);
    QSignalSpy busy(m_home.data(), &HomeState::busyChanged);

    m_home->setInput(field);
    QCoro::waitFor(m_home->runOpen());

    QVERIFY(!m_home->busy());
    QCOMPARE(busy.count(), 2); // on while resolving, then off
    if (queued.isEmpty()) {
        QCOMPARE(m_home->error(), u"That's not a recognised link. Try a TikTok, YouTube or video file link."_s);
        QCOMPARE(m_home->input(), field);
        QCOMPARE(m_fresh->state.queueProvider().value().items, QStringList{u"https://youtu.be/previous1"_s});
        QCOMPARE(pushed.count(), 0);
    } else {
        QCOMPARE(m_home->error(), QString());
        QCOMPARE(m_home->input(), QString());
        QCOMPARE(m_fresh->state.queueProvider().value().items, queued);
        QCOMPARE(m_fresh->state.queueProvider().value().index, 0);
        QCOMPARE(pushed.count(), 1);
        // The first emission's first argument is the route that was pushed.
        QCOMPARE(pushed.first().first().value<Router::Route>(), Router::Route::Player);
    }
}

// Unlike the failing rows of open(), where busy goes on and off, this text is turned down before
// any resolving starts: busy never changes and the service is not asked.
void TestHomeState::capitalSchemeFailsAtOnce()
{
    QSignalSpy busy(m_home.data(), &HomeState::busyChanged);
    m_home->setInput(u"HTTPS://YOUTU.BE/DQW4W9WGXCQ"_s);
    QCoro::waitFor(m_home->runOpen());
    QCOMPARE(m_home->error(), u"That's not a recognised link. Try a TikTok, YouTube or video file link."_s);
    QCOMPARE(busy.count(), 0);
    QVERIFY(m_links->service.asked.isEmpty());
}

// Deletes the HomeState while its coroutine waits for the service, then lets the answer arrive.
// The run must still finish, without touching the queue or the router.
void TestHomeState::leavingWhileResolvingQueuesNothing()
{
    m_links->service.hold();
    QSignalSpy pushed(m_router.get(), &Router::pushed);
    m_home->setInput(tiktokShort);
    // The task is kept rather than waited for. It runs at once up to its first wait, which is why
    // busy is already true on the next line.
    auto run = m_home->runOpen();
    QVERIFY(m_home->busy());
    // Waits until the request has reached the service, so that the deletion falls in the middle of
    // resolving and not before it.
    QTRY_COMPARE_WITH_TIMEOUT(m_links->service.asked.size(), 1, 10000);

    delete m_home; // the screen goes
    m_links->service.release();
    QCoro::waitFor(std::move(run));

    QCOMPARE(m_fresh->state.queueProvider().value().items, QStringList());
    QCOMPARE(pushed.count(), 0);
}

void TestHomeState::pastePlay_data()
{
    QTest::addColumn<bool>("refuses");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("clipHasText");  // after the run; it starts true
    QTest::addColumn<QStringList>("queued");

    QTest::newRow("a sentence with one link")
        << false << u"  look: https://youtu.be/dQw4w9WgXcQ !\n"_s << QString() << false
        << QStringList{youtube};
    QTest::newRow("refused") << true << QString()
                             << u"Paste was blocked. Allow it, or paste by hand in the field."_s
                             << true << QStringList();
    // Text of nothing but white space counts as empty, and clears clipHasText as well.
    QTest::newRow("empty") << false << u" \n\t"_s
                           << u"Nothing to paste: copy a link first (Share → Copy link)."_s
                           << false << QStringList();
    // The clipboard does hold text here, so clipHasText stays true although the paste fails.
    QTest::newRow("no link") << false << u"just some words"_s
                             << u"The copied text has no video link."_s << true << QStringList();
    QTest::newRow("ten megabytes, the link at the end")
        << false << tenMegabytesEndingWith(youtube) << QString() << false << QStringList{youtube};
}

void TestHomeState::pastePlay()
{
    QFETCH(bool, refuses);
    QFETCH(QString, clipboard);
    QFETCH(QString, error);
    QFETCH(bool, clipHasText);
    QFETCH(QStringList, queued);

    // Probing a clipboard with text sets clipHasText to true, so a row expecting false shows that
    // the run itself changed it. The row's own content is put in afterwards, without another
    // probe.
    m_clipboard.content = u"x"_s;
    m_home->checkClip();
    QVERIFY(m_home->clipHasText());
    m_clipboard.content = clipboard;
    m_clipboard.refuses = refuses;
    // The field is empty again after a successful open, so its final length would prove nothing;
    // the longest text seen at any change is recorded instead.
    qsizetype longest = 0;
    // Context object for the connection. The home outlives this function, and the lambda refers to
    // a local: destroying the probe on return cuts the connection. It is declared after longest,
    // so it goes first.
    const QObject probe;
    connect(m_home, &HomeState::inputChanged, &probe,
            [&] { longest = std::max(longest, m_home->input().size()); });

    QCoro::waitFor(m_home->runPastePlay());
    QVERIFY(longest <= LinkFieldState::inputLimit);
    QCOMPARE(m_home->error(), error);
    QCOMPARE(m_home->clipHasText(), clipHasText);
    QCOMPARE(m_fresh->state.queueProvider().value().items, queued);
    // One entry is the home route alone, two is home with the player on top.
    QCOMPARE(m_router->stack().size(), queued.isEmpty() ? 1 : 2);
}

void TestHomeState::pasteButton_data()
{
    QTest::addColumn<bool>("refuses");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("error");
    QTest::newRow("any text, trimmed") << false << u"  no link at all \n"_s
                                       << u"no link at all"_s << QString();
    QTest::newRow("empty") << false << QString() << u"kept"_s
                           << u"Nothing to paste: copy a link first (Share → Copy link)."_s;
    QTest::newRow("refused") << true << QString() << u"kept"_s
                             << u"Paste was blocked. Allow it, or paste by hand in the field."_s;
}

void TestHomeState::pasteButton()
{
    QFETCH(bool, refuses);
    QFETCH(QString, clipboard);
    QFETCH(QString, input);
    QFETCH(QString, error);
    // Text already in the field shows that an empty or refused paste leaves it alone, while a good
    // one replaces it whole.
    m_home->setInput(u"kept"_s);
    m_clipboard.content = clipboard;
    m_clipboard.refuses = refuses;
    m_home->paste();
    QCOMPARE(m_home->input(), input);
    QCOMPARE(m_home->error(), error);
    QCOMPARE(m_fresh->state.queueProvider().value().items, QStringList()); // nothing opens
}

void TestHomeState::fieldHoldsABoundedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("queued");  // by Play

    // One unit short of the limit, so an emoji placed after it, two UTF-16 units long, straddles
    // the cut.
    const QString filler(LinkFieldState::inputLimit - 1, u'x');
    // Exactly at the limit: the link is 28 characters and the space one, so the x's fill the
    // remaining inputLimit - 29.
    const QString full =
        youtube + u' ' + QString(LinkFieldState::inputLimit - youtube.size() - 1, u'x');
    const QString big = tenMegabytesEndingWith(tiktok);
    QTest::newRow("a short text") << u"see "_s + youtube << u"see "_s + youtube
                                  << QStringList{youtube};
    QTest::newRow("the longest text kept whole") << full << full << QStringList{youtube};
    QTest::newRow("ten megabytes: the beginning shows, the link at the end plays")
        << big << big.first(LinkFieldState::inputLimit) << QStringList{tiktok};
    // The first link is visible and the second lies past the cut; both are queued, in the order of
    // the text.
    QTest::newRow("links on both sides of the cut")
        << youtube + u' ' + big << (youtube + u' ' + big).first(LinkFieldState::inputLimit)
        << QStringList{youtube, tiktok};
    // Cutting at the limit would keep half of the emoji, so the field shows one unit less than the
    // limit. The link behind it still plays.
    QTest::newRow("a cut that would split a surrogate pair")
        << filler + u"\U0001F600 "_s + youtube << filler << QStringList{youtube};
}

void TestHomeState::fieldHoldsABoundedText()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(QStringList, queued);
    m_home->setInput(text);
    QCOMPARE(m_home->input(), shown);
    m_home->setInput(m_home->input()); // the field gives its text back: nothing changes
    // In the cut rows the expected link is not in input() at all, so the run has to read the whole
    // text that was set, not just the part shown.
    QCoro::waitFor(m_home->runOpen());
    QCOMPARE(m_home->error(), QString());
    QCOMPARE(m_fresh->state.queueProvider().value().items, queued);
}

// The counterpart of giving the same text back: a text that differs from the one shown counts as
// an edit. The link sat at the far end, so the 100 characters left hold none and Play fails.
void TestHomeState::editingACutTextDropsTheRest()
{
    m_home->setInput(tenMegabytesEndingWith(youtube));
    // Only what the field shows is left once it is edited.
    m_home->setInput(m_home->input().first(100));
    QCoro::waitFor(m_home->runOpen());
    QCOMPARE(m_home->error(), u"That's not a recognised link. Try a TikTok, YouTube or video file link."_s);
    QCOMPARE(m_fresh->state.queueProvider().value().items, QStringList());
}

void TestHomeState::pasteInField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("cursor");

    const QString big = tenMegabytesEndingWith(youtube);
    // The result is the cursor after the pasted text: start 2 plus two characters gives 4.
    QTest::newRow("at the cursor") << u"abcd"_s << 2 << 2 << u"XY"_s << u"abXYcd"_s << 4;
    QTest::newRow("over the selection") << u"abcd"_s << 1 << 3 << u"X"_s << u"aXd"_s << 2;
    // Start and end may come in either order; 3 to 1 replaces the same "bc" as 1 to 3.
    QTest::newRow("over a selection made backwards") << u"abcd"_s << 3 << 1 << u"X"_s << u"aXd"_s
                                                    << 2;
    // Positions are brought into the text: -3 becomes 0 and 9 becomes 2, so all of "ab" is
    // replaced and the cursor lands at 1.
    QTest::newRow("positions outside the text") << u"ab"_s << -3 << 9 << u"X"_s << u"X"_s << 1;
    // With nothing pasted the result is -1 and the selected text stays.
    QTest::newRow("nothing to paste") << u"abcd"_s << 1 << 3 << QString() << u"abcd"_s << -1;
    // The pasted text runs past the limit, so the "b" after it is cut off too and the cursor stops
    // at the limit.
    QTest::newRow("ten megabytes") << u"ab"_s << 1 << 1 << big
                                   << (u"a"_s + big).first(LinkFieldState::inputLimit)
                                   << int(LinkFieldState::inputLimit);
}

void TestHomeState::pasteInField()
{
    QFETCH(QString, field);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, clipboard);
    QFETCH(QString, input);
    QFETCH(int, cursor);
    m_home->setInput(field);
    m_clipboard.content = clipboard;
    QCOMPARE(m_home->pasteInField(start, end), cursor);
    QCOMPARE(m_home->input(), input);
    QCOMPARE(m_fresh->state.queueProvider().value().items, QStringList()); // nothing opens
}

// The steps build on each other: the flag must be true before the refused probe, or keeping it
// could not be told from clearing it. Only a probe that succeeds and finds no text turns it off.
void TestHomeState::clipboardProbe()
{
    m_clipboard.content = u"https://youtu.be/dQw4w9WgXcQ"_s;
    m_home->checkClip();
    QVERIFY(m_home->clipHasText());
    m_clipboard.refuses = true; // a failed probe changes nothing
    m_home->checkClip();
    QVERIFY(m_home->clipHasText());
    m_clipboard.refuses = false;
    m_clipboard.content.clear();
    m_home->checkClip();
    QVERIFY(!m_home->clipHasText());
}

// Runs on a QCoreApplication, whose event loop the coroutines need; the clipboard is a fake, so no
// GUI application is required.
QTEST_GUILESS_MAIN(TestHomeState)
#include "tst_home_state.moc"
