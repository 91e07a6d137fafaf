#include "state/queue.h"
#include "state/router.h"
#include "support/app_harness.h"
#include "support/sample_links.h"
#include "support/resolve_stand_in.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString a = u"https://youtu.be/aaaaaaaaaaa"_s;
const QString b = u"https://youtu.be/bbbbbbbbbbb"_s;
const QString c = u"https://youtu.be/ccccccccccc"_s;
const QString tiktok = u"https://www.tiktok.com/@quill/video/7301234567890123456"_s;
const QString tiktokShort = u"https://vm.tiktok.com/ZMabc123/"_s;

// Gives a point in window coordinates, as the QTest mouse functions expect, at half the item's
// height. `xFraction` picks the place across the width: 0.75 on an item 400 wide is 300 from its
// left edge. The item must exist, as it is dereferenced at once.
QPoint centreOf(QQuickItem *item, qreal xFraction = 0.5)
{
    return item->mapToScene(QPointF(item->width() * xFraction, item->height() / 2)).toPoint();
}

} // namespace

// The queue screen in the real window on a real display, driven with the mouse and keyboard.
class TestQueueScreen : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void emptyQueue();
    void fullQueue();
    void currentRowInBothLanguages();
    void addFromTheField_data();
    void addFromTheField();
    void busyDisablesOnlyAdd();
    void tapPlaysThatRow();
    void dragFirstRowToTheEnd();
    void dropInPlaceChangesNothing();
    void swipeRemovesTheRow();
    void sameLinkTwice();
    void clearAndPlayQueue();
    void clearOffersUndo_data();
    void clearOffersUndo();
    void undoGoesOnceTheQueueChanges();
    void noticeFollowsTheLanguage();

private:
    // Opens the queue screen on `links`, the entry at `index` current.
    void openQueue(const QStringList &links = {}, int index = 0);
    // Null when no such row exists, which openQueue() and shownTops() use to tell whether a row is
    // there.
    QQuickItem *row(int position);
    QQuickItem *inRow(int position, const QString &objectName);
    // Presses the handle of a row, moves it by `dy` in steps until the row is dragged, then
    // by `back` towards where it started, and releases it.
    void dragRow(int position, int dy, int back = 0);
    // Where each row's card shows, top to bottom by position: its top in the window.
    QList<qreal> shownTops();
    QueueNotifier &queue() { return m_harness->state.queueProvider(); }
    QObject *notice() const { return m_harness->window()->findChild<QObject *>(u"notice"_s); }
    QQuickItem *noticeButton() const
    {
        return AppHarness::findItem(m_harness->window()->contentItem(), u"noticeAction"_s);
    }
    // Treats a missing item like a hidden one, so a negated check passes whether the screen hides
    // the item or never creates it.
    bool isShown(const QString &objectName) const
    {
        QQuickItem *item = m_harness->find(objectName);
        return item && item->isVisible();
    }

    // Declared before the harness, so that it is destroyed after it: the application is given this
    // service's endpoint.
    std::unique_ptr<ResolveStandIn> m_service;
    std::unique_ptr<AppHarness> m_harness;
};

void TestQueueScreen::init()
{
    m_service = std::make_unique<ResolveStandIn>();
    m_service->fullAddresses.insert(tiktokShort, tiktok);
    m_harness = std::make_unique<AppHarness>(Endpoints{m_service->endpoint(), {}});
    // Simulated mouse input and the layout of rows need a window that is on screen, so no test
    // starts before that.
    QVERIFY(QTest::qWaitForWindowExposed(m_harness->window()));
}

void TestQueueScreen::cleanup()
{
    // The application goes before the service whose endpoint it was given, the reverse of the
    // order in init().
    m_harness.reset();
    m_service.reset();
}

void TestQueueScreen::openQueue(const QStringList &links, int index)
{
    // The queue and its current entry are set before the route is pushed, so a newly opened screen
    // finds them in place. With the default arguments this makes an empty queue and asks for entry
    // 0 of it.
    queue().start(links);
    queue().playAt(index);
    m_harness->app.router()->push(Router::Route::Queue);
    QTRY_COMPARE(m_harness->screen()->objectName(), u"queueScreen"_s);
    m_harness->waitForScreens();
    // The last row stands for all of them: with ten links this waits for queueRow9. An empty queue
    // has no row to wait for.
    if (!links.isEmpty())
        QTRY_VERIFY(row(int(links.size()) - 1));
}

QQuickItem *TestQueueScreen::row(int position)
{
    return m_harness->find(u"queueRow%1"_s.arg(position));
}

QQuickItem *TestQueueScreen::inRow(int position, const QString &objectName)
{
    // The search starts at the row because names such as rowSubtitle and dragHandle occur once in
    // every row; a search from the window could not tell them apart.
    QQuickItem *item = row(position);
    return item ? AppHarness::findItem(item, objectName) : nullptr;
}

// Works in two passes of eight moves, out by `dy` and then back by `back`. With `back` at 0 the
// second pass repeats the end point, and the release happens there.
void TestQueueScreen::dragRow(int position, int dy, int back)
{
    QQuickItem *dragged = row(position);
    QVERIFY(dragged);
    QQuickWindow *window = m_harness->window();
    const QPoint start = centreOf(inRow(position, u"dragHandle"_s));
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    const int steps = 8;
    // Small steps let the handle see a movement rather than one jump. For a `dy` of 80 the offsets
    // are 10, 20 and so on; multiplying before dividing makes the last one exactly `dy`.
    for (int step = 1; step <= steps; ++step)
        QTest::mouseMove(window, start + QPoint(0, dy * step / steps));
    // The drag must have begun before the pointer turns back. Otherwise a drag that ends where it
    // started could pass for a press that never moved the row.
    QTRY_VERIFY(dragged->property("dragging").toBool());
    for (int step = 1; step <= steps; ++step)
        QTest::mouseMove(window, start + QPoint(0, dy - back * step / steps));
    QTest::mouseRelease(window, Qt::LeftButton, {}, start + QPoint(0, dy - back));
    // Waits until the list itself has left its dragging state, so callers can check the result of
    // the drop straight away.
    QTRY_VERIFY(!m_harness->find(u"queueList"_s)->property("dragging").toBool());
}

QList<qreal> TestQueueScreen::shownTops()
{
    // Measures the card inside each row, not the row, so a card left shifted within its row shows
    // up as a different value. Counting stops at the first position without a row, and an empty
    // queue gives an empty list.
    QList<qreal> tops;
    for (int position = 0; row(position); ++position)
        tops.append(inRow(position, u"rowCard"_s)->mapToScene(QPointF()).y());
    return tops;
}

void TestQueueScreen::emptyQueue()
{
    openQueue();
    QTRY_VERIFY(isShown(u"queueEmpty"_s));
    QCOMPARE(m_harness->find(u"queueEmpty"_s)->property("text").toString(),
             u"Your queue is empty. Add a first link above."_s);
    QCOMPARE(m_harness->find(u"queueCounter"_s)->property("text").toString(), u"0/10"_s);
    QVERIFY(!isShown(u"queueList"_s));
    QVERIFY(!isShown(u"clearButton"_s));
    QVERIFY(!isShown(u"playQueueButton"_s));
    // The field and the add button must stay usable here, since the text shown tells the user to
    // add a link above.
    QVERIFY(m_harness->find(u"queueField"_s)->isEnabled());
    QVERIFY(m_harness->find(u"queueAdd"_s)->isEnabled());
}

void TestQueueScreen::fullQueue()
{
    openQueue(queuedLinks(10));
    QCOMPARE(m_harness->find(u"queueCounter"_s)->property("text").toString(), u"10/10"_s);
    QVERIFY(!m_harness->find(u"queueField"_s)->isEnabled());
    QVERIFY(!m_harness->find(u"queueAdd"_s)->isEnabled());
    // Paste stays enabled while the field and add button are off, which leaves a way to reach the
    // message checked below.
    QVERIFY(m_harness->find(u"queuePaste"_s)->isEnabled());

    // Pasting a recognised link says the queue is full and keeps it in the field.
    m_harness->clipboard.content = tiktok;
    m_harness->click(m_harness->find(u"queuePaste"_s));
    QTRY_VERIFY(isShown(u"queueError"_s));
    QCOMPARE(m_harness->find(u"queueError"_s)->property("text").toString(),
             u"The queue is full (10 links max)."_s);
    // The refused link must leave all ten entries as they were, in the same order.
    QCOMPARE(queue().items(), queuedLinks(10));
    QCOMPARE(m_harness->find(u"linkField"_s)->property("text").toString(), tiktok);
}

void TestQueueScreen::currentRowInBothLanguages()
{
    openQueue({tiktok, a}, 0);
    QCOMPARE(inRow(0, u"rowSubtitle"_s)->property("text").toString(), u"1. TikTok · playing"_s);
    QCOMPARE(inRow(1, u"rowSubtitle"_s)->property("text").toString(), u"2. YouTube"_s);
    QCOMPARE(inRow(0, u"rowTitle"_s)->property("text").toString(), tiktok);
    const QColor accent(u"#7A5CD6"_s);
    const QColor grey(u"#8C8C8C"_s);
    // Subtitle and icon share one colour per row: the accent for the current entry, grey for the
    // other.
    QCOMPARE(inRow(0, u"rowSubtitle"_s)->property("color").value<QColor>(), accent);
    QCOMPARE(inRow(0, u"platformIcon"_s)->property("color").value<QColor>(), accent);
    QCOMPARE(inRow(1, u"rowSubtitle"_s)->property("color").value<QColor>(), grey);
    QCOMPARE(inRow(1, u"platformIcon"_s)->property("color").value<QColor>(), grey);

    m_harness->state.langProvider().set(u"fr"_s);
    QTRY_COMPARE(inRow(0, u"rowSubtitle"_s)->property("text").toString(), u"1. TikTok · en cours"_s);

    // Another entry made current elsewhere moves the mark.
    queue().playAt(1);
    // Only the suffix moves. The leading number belongs to the position, so row 1 still begins
    // with "2." and row 0 goes back to its plain subtitle.
    QTRY_COMPARE(inRow(1, u"rowSubtitle"_s)->property("text").toString(), u"2. YouTube · en cours"_s);
    QCOMPARE(inRow(0, u"rowSubtitle"_s)->property("text").toString(), u"1. TikTok"_s);
}

void TestQueueScreen::addFromTheField_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Return") << u"return"_s;
    QTest::newRow("add button") << u"add"_s;
    QTest::newRow("paste button") << u"paste"_s;
}

void TestQueueScreen::addFromTheField()
{
    QFETCH(QString, how);
    openQueue({a});
    auto *field = m_harness->find(u"linkField"_s);
    // A short link and a full one with a space between: one add must find both, and only the first
    // needs the service.
    const QString text = tiktokShort + u" "_s + b;
    if (how == u"paste") {
        m_harness->clipboard.content = text;
        // Other text sits in the field first, to show that the links come from the clipboard and
        // that nothing of the old text is left at the end.
        m_harness->find(u"linkField"_s)->setProperty("text", u"replaced"_s);
        m_harness->click(m_harness->find(u"queuePaste"_s));
    } else {
        m_harness->click(field);
        // Key events go to the item with active focus, so typing before the click has taken effect
        // would lose characters.
        QTRY_VERIFY(field->hasActiveFocus());
        // toLatin1() is enough because the links are plain ASCII.
        for (const QChar ch : text)
            QTest::keyClick(m_harness->window(), ch.toLatin1());
        QCOMPARE(field->property("text").toString(), text);
        if (how == u"return")
            QTest::keyClick(m_harness->window(), Qt::Key_Return);
        else
            m_harness->click(m_harness->find(u"queueAdd"_s));
    }
    // All three ways must end alike: new entries follow the old one in the order of the text, and
    // the short link is stored expanded. One entry plus two gives the 3/10 below, and the current
    // entry stays at 0.
    QTRY_COMPARE(queue().items(), QStringList({a, tiktok, b}));
    QTRY_COMPARE(field->property("text").toString(), QString());
    QCOMPARE(queue().index(), 0);
    QCOMPARE(m_harness->find(u"queueCounter"_s)->property("text").toString(), u"3/10"_s);
    QVERIFY(!isShown(u"queueError"_s));
}

// While links resolve, only the add button waits: paste and Return can start another flow.
void TestQueueScreen::busyDisablesOnlyAdd()
{
    openQueue();
    // The service now keeps its answers back, which holds the add flow in its resolving state
    // until release().
    m_service->hold();
    m_harness->find(u"linkField"_s)->setProperty("text", tiktokShort);
    m_harness->click(m_harness->find(u"queueAdd"_s));
    // Once the request has reached the service the flow is surely waiting, so the button states
    // below are read at the right moment.
    QTRY_COMPARE(m_service->asked.size(), 1);
    QVERIFY(!m_harness->find(u"queueAdd"_s)->isEnabled());
    QVERIFY(m_harness->find(u"queuePaste"_s)->isEnabled());
    QVERIFY(m_harness->find(u"queueField"_s)->isEnabled());

    m_harness->clipboard.content = a;
    m_harness->click(m_harness->find(u"queuePaste"_s));
    // This link gets into the queue while the service still holds its answers, so the second flow
    // does not wait for the first.
    QTRY_COMPARE(queue().items(), QStringList{a});

    m_service->release();
    // Entries stand in the order in which their flows finished: the short link was asked for first
    // but comes after the pasted one.
    QTRY_COMPARE(queue().items(), QStringList({a, tiktok}));
    QTRY_VERIFY(m_harness->find(u"queueAdd"_s)->isEnabled());
}

void TestQueueScreen::tapPlaysThatRow()
{
    openQueue({a, b, c}, 0);
    m_harness->click(row(2));
    // The player must be on top of the route stack. The tap moves the current entry from 0 to 2
    // and leaves the order alone.
    QTRY_COMPARE(m_harness->app.router()->stack().last(), Router::Route::Player);
    QCOMPARE(queue().items(), QStringList({a, b, c}));
    QCOMPARE(queue().index(), 2);
}

void TestQueueScreen::dragFirstRowToTheEnd()
{
    openQueue({a, b, c}, 0);
    // The slots before the drag. Rows of equal size must fill the same ones afterwards, whichever
    // entry each of them holds.
    const QList<qreal> places = shownTops();
    // Distance from one row's top to the next, including any gap between them, which the height
    // alone would miss.
    const int pitch = int(row(1)->y() - row(0)->y());
    // The extra third carries the row clearly past the middle of the last slot: with a pitch of 60
    // it moves 140, where the slot itself is 120 away.
    dragRow(0, 2 * pitch + pitch / 3);
    QTRY_COMPARE(queue().items(), QStringList({b, c, a}));
    QCOMPARE(queue().index(), 2);  // the same entry plays
    QTRY_COMPARE(inRow(2, u"rowSubtitle"_s)->property("text").toString(), u"3. YouTube · playing"_s);
    QCOMPARE(m_harness->app.router()->stack().size(), 2);  // a drag is no tap
    // Each row shows in the slot of its place: none stays shifted as the drag left it.
    QTRY_COMPARE(shownTops(), places);

    // And up again, the last row to the top.
    dragRow(2, -2 * pitch - pitch / 3);
    QTRY_COMPARE(queue().items(), QStringList({a, b, c}));
    QTRY_COMPARE(shownTops(), places);
}

void TestQueueScreen::dropInPlaceChangesNothing()
{
    openQueue({a, b, c}, 1);
    // Attached after openQueue(), whose own changes to the queue must not be counted.
    QSignalSpy changed(&queue(), &QueueNotifier::changed);
    const int pitch = int(row(1)->y() - row(0)->y());
    // Goes one full row down and the same way back, so the release happens at the starting point
    // after a real drag.
    dragRow(1, pitch, pitch);
    // Not even a change signal is allowed: moving an entry onto its own place must not reach
    // listeners as a new queue.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(row(1)->childItems().first()->y(), 0.);  // back in its place
    QCOMPARE(m_harness->app.router()->stack().size(), 2);
}

void TestQueueScreen::swipeRemovesTheRow()
{
    openQueue({a, b, c}, 2);
    QQuickWindow *window = m_harness->window();
    QQuickItem *swiped = row(1);
    // Starts at three quarters of the width to leave room on the left. On a row 400 wide the
    // pointer goes from 300 to about 20 and never leaves the row.
    const QPoint start = centreOf(swiped, 0.75);
    const int distance = int(swiped->width() * 0.7);
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    const int steps = 10;
    for (int step = 1; step <= steps; ++step)
        QTest::mouseMove(window, start - QPoint(distance * step / steps, 0));
    // The delete item may not exist until the swipe is under way, so its existence is awaited
    // before its visibility is read through the pointer.
    QTRY_VERIFY(AppHarness::findItem(swiped, u"swipeDelete"_s));
    QTRY_VERIFY(AppHarness::findItem(swiped, u"swipeDelete"_s)->isVisible());
    QTest::mouseRelease(window, Qt::LeftButton, {}, start - QPoint(distance, 0));

    QTRY_COMPARE(queue().items(), QStringList({a, c}));
    QCOMPARE(queue().index(), 1);  // c still plays
    QCOMPARE(m_harness->app.router()->stack().size(), 2);  // a swipe is no tap
}

// Rows are told apart by position: each acts on its own entry, not the first equal one.
void TestQueueScreen::sameLinkTwice()
{
    openQueue({a, b, a}, 1);
    // Removing the last entry must leave a, b. Had the first equal link been taken instead, the
    // result would be b, a.
    m_harness->click(inRow(2, u"removeButton"_s));
    QTRY_COMPARE(queue().items(), QStringList({a, b}));

    openQueue({a, b, a}, 1);
    const int pitch = int(row(1)->y() - row(0)->y());
    // Moves the second copy up one place. The current entry b is pushed from 1 to 2, and the index
    // has to follow it.
    dragRow(2, -pitch);
    QTRY_COMPARE(queue().items(), QStringList({a, a, b}));
    QCOMPARE(queue().index(), 2);

    for (int position : {2, 0}) {
        // Returns to Home first, since each pass ends on the player and the next one needs the
        // queue screen opened anew.
        m_harness->app.router()->go(Router::Route::Home);
        openQueue({a, b, a}, 1);
        m_harness->click(row(position));
        QTRY_COMPARE(m_harness->app.router()->stack().last(), Router::Route::Player);
        // Both taps hit the same link, so only the index shows which copy was chosen; looking the
        // link up by value would give 0 for row 2 as well.
        QCOMPARE(queue().index(), position);
    }
}

void TestQueueScreen::clearAndPlayQueue()
{
    openQueue({a, b, c}, 1);
    m_harness->click(m_harness->find(u"playQueueButton"_s));
    // The player opens above the queue screen, which stays in the stack so that the pop() below
    // returns to it. Entry 1 remains current; playing does not restart from the top.
    QTRY_COMPARE(m_harness->app.router()->stack(), QList({Router::Route::Home, Router::Route::Queue, Router::Route::Player}));
    QCOMPARE(queue().items(), QStringList({a, b, c}));
    QCOMPARE(queue().index(), 1);

    m_harness->app.router()->pop();
    QTRY_COMPARE(m_harness->screen()->objectName(), u"queueScreen"_s);
    m_harness->click(m_harness->find(u"clearButton"_s));
    QTRY_VERIFY(isShown(u"queueEmpty"_s));
    QCOMPARE(queue().items(), QStringList());
    QVERIFY(!isShown(u"clearButton"_s));
    QVERIFY(!isShown(u"playQueueButton"_s));
    QCOMPARE(m_harness->find(u"queueCounter"_s)->property("text").toString(), u"0/10"_s);
}

// `kept` is what Clear must leave: nothing when no entry plays, or b, the entry clearOffersUndo()
// makes current at index 1.
void TestQueueScreen::clearOffersUndo_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("undo");

    QTest::newRow("nothing plays") << u"en"_s << false << QStringList() << u"Queue cleared."_s
                                   << u"Undo"_s;
    QTest::newRow("the current entry plays, in French")
        << u"fr"_s << true << QStringList{b} << u"File vidée."_s << u"Annuler"_s;
}

// Clear takes every entry but the one that plays; the notice's Undo puts back the very queue.
void TestQueueScreen::clearOffersUndo()
{
    QFETCH(QString, lang);
    QFETCH(bool, playing);
    QFETCH(QStringList, kept);
    QFETCH(QString, text);
    QFETCH(QString, undo);
    m_harness->state.langProvider().set(lang);
    openQueue({a, b, c}, 1);
    m_harness->state.playingProvider().set(playing);

    m_harness->click(m_harness->find(u"clearButton"_s));
    QTRY_COMPARE(queue().items(), kept);
    QTRY_VERIFY(notice()->property("opened").toBool());
    QCOMPARE(notice()->property("text").toString(), text);
    QVERIFY(noticeButton()->isVisible());
    QCOMPARE(noticeButton()->property("text").toString(), undo);
    // The empty text belongs to a queue with nothing left, so it must not show while the playing
    // entry remains.
    QCOMPARE(isShown(u"queueEmpty"_s), kept.isEmpty());

    m_harness->click(noticeButton());
    QTRY_COMPARE(queue().items(), QStringList({a, b, c}));
    // Undo restores the current position along with the links. With only b kept, it has to get
    // from a queue of one back to index 1 of three.
    QCOMPARE(queue().index(), 1);
    QTRY_VERIFY(!notice()->property("opened").toBool());
    // The rows are created again after the undo, so this waits for the row to exist before the
    // next check reads its text.
    QTRY_VERIFY(inRow(1, u"rowSubtitle"_s));
    QTRY_COMPARE(inRow(1, u"rowSubtitle"_s)->property("text").toString(),
                 lang == u"en" ? u"2. YouTube · playing"_s : u"2. YouTube · en cours"_s);
    // Neither Clear nor Undo may start or stop playback.
    QCOMPARE(m_harness->state.playingProvider().value(), playing);
}

// A notice that shows while the language changes says it again in the new one, button and all.
void TestQueueScreen::noticeFollowsTheLanguage()
{
    openQueue({a, b, c}, 1);
    m_harness->click(m_harness->find(u"clearButton"_s));
    QTRY_VERIFY(notice()->property("opened").toBool());
    QCOMPARE(notice()->property("text").toString(), u"Queue cleared."_s);

    m_harness->state.langProvider().set(u"fr"_s);
    QTRY_COMPARE(notice()->property("text").toString(), u"File vidée."_s);
    QCOMPARE(noticeButton()->property("text").toString(), u"Annuler"_s);
    // The text changes in place: switching the language must not close the notice.
    QVERIFY(notice()->property("opened").toBool());
    // It goes as it would have in English, once the queue changes.
    QVERIFY(queue().add(a));
    QTRY_VERIFY(!notice()->property("opened").toBool());
}

void TestQueueScreen::undoGoesOnceTheQueueChanges()
{
    openQueue({a, b, c}, 1);
    m_harness->click(m_harness->find(u"clearButton"_s));
    QTRY_VERIFY(notice()->property("opened").toBool());

    QVERIFY(queue().add(a));
    // Once something new is queued, an undo would overwrite it, so the offer is withdrawn and the
    // queue keeps just the added link.
    QTRY_VERIFY(!notice()->property("opened").toBool());
    QCOMPARE(queue().items(), QStringList{a});

    // Another notice in its place takes the button with it.
    m_harness->click(m_harness->find(u"clearButton"_s));
    QTRY_VERIFY(noticeButton()->isVisible());
    // The text is passed as a function rather than a string, and this notice is given no action,
    // so it shows without a button.
    m_harness->app.notice([] { return u"Added to the queue."_s; });
    QTRY_VERIFY(notice()->property("opened").toBool());
    QCOMPARE(notice()->property("text").toString(), u"Added to the queue."_s);
    QVERIFY(!noticeButton()->isVisible());
    // Triggers the action directly, past the hidden button. The queue staying empty shows that the
    // earlier undo is gone and not merely out of sight.
    m_harness->app.noticeAction();
    QCOMPARE(queue().items(), QStringList());
}

// Supplies main(). The moc output is included below because the class with Q_OBJECT is defined in
// this source file and not in a header.
QTEST_MAIN(TestQueueScreen)
#include "tst_queue_screen.moc"
