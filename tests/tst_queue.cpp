/*
 * Checks how the queue of links loads, changes, clears, undoes a clear and comes back after a
 * restart. The tests build a notifier over a scratch store, act on it through its public calls,
 * then compare its list and index, and in many cases its signals and the stored values. Links are
 * mostly single letters, so a queue reads as a short word, with -1 as the index when no entry is
 * current. The larger tests take their cases from tables of rows, and the expected values in those
 * rows spell out the rules for limits, duplicates and positions out of range.
 */
#include "platform/preference_store.h"
#include "state/details_notifier.h"
#include "state/queue.h"
#include "state/state.h"
#include "support/scratch_store.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <functional>

using namespace Qt::StringLiterals;

using Operation = std::function<bool(QueueNotifier &)>;
// Test tables hold their cells by metatype, so the function type has to be declared as one before
// it can be a column.
Q_DECLARE_METATYPE(Operation)

namespace {

// Gives one link per character, in order and with duplicates kept: "aba" becomes "a", "b", "a",
// and an empty text gives an empty list.
QStringList links(const QString &letters)
{
    QStringList list;
    for (const QChar letter : letters)
        list.append(QString(letter));
    return list;
}

// A queue of the links `letters`, the one at `index` current, loaded from its store, and
// checked as a model through every change.
struct StoredQueue {
    // The store has to hold the queue before the notifier is built from it, so it is filled while
    // the first member is being initialised.
    StoredQueue(ScratchStore &scratch, const QString &letters, int index)
        : store(withQueue(scratch, letters, index)), details(*store), queue(*store, details)
    {
    }

    // Static, because it runs before any member exists. The index is stored as given, even one
    // outside the list, so a row can start from a position that loading turns down.
    static std::unique_ptr<PreferenceStore> withQueue(ScratchStore &scratch, const QString &letters,
                                                      int index)
    {
        auto store = scratch.open();
        store->setStringList(PrefKey::queue, links(letters));
        store->setInteger(PrefKey::queueIndex, index);
        return store;
    }

    // The order of these members matters: details and queue are built on the store and the tester
    // on the queue, and destruction runs the other way, so the store goes last.
    std::unique_ptr<PreferenceStore> store;
    DetailsNotifier details;
    QueueNotifier queue;
    // Listens to the model's signals from here on and reports a broken model rule as a failure of
    // the running test.
    QAbstractItemModelTester tester{&queue, QAbstractItemModelTester::FailureReportingMode::QtTest};
};

} // namespace

// QtTest runs init before every test function and every row of its table; a slot ending in _data
// fills the table for the slot of the same name.
class TestQueue : public QObject {
    Q_OBJECT

private slots:
    void init();
    void freshInstallIsEmpty();
    void loadsWhatIsValid_data();
    void loadsWhatIsValid();
    void operations_data();
    void operations();
    void undoClear_data();
    void undoClear();
    void undoOnlyUntilTheQueueChanges();
    void snapshotSurvivesRestart();

private:
    std::unique_ptr<ScratchStore> m_store;
};

// A new store for each row keeps what one row saved from reaching the next. If the check fails,
// the test function is not run.
void TestQueue::init()
{
    m_store = std::make_unique<ScratchStore>();
    QVERIFY(m_store->valid());
}

// With no file to load, the index is -1 rather than 0, so there is no current link and nothing
// left to play.
void TestQueue::freshInstallIsEmpty()
{
    auto store = m_store->open();
    DetailsNotifier details(*store);
    QueueNotifier queue(*store, details);
    QCOMPARE(queue.value().items, QStringList());
    QCOMPARE(queue.value().index, -1);
    QCOMPARE(queue.value().current(), std::nullopt);
    QCOMPARE(queue.value().left(), 0);
}

// Rows give the file as raw JSON so that the position can be a text, a fraction or out of range. A
// position that is not a whole number inside the kept list loads as -1, while the links stay. The
// expected "left" is the number of links minus the index minus one: two links at 0 leave 1, three
// at -1 leave 3.
void TestQueue::loadsWhatIsValid_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("items");  // one letter per link
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("left");

    QTest::newRow("no stored position") << QByteArray(R"({"queue":["a","b","c"]})")
                                        << u"abc"_s << -1 << 3;
    QTest::newRow("first") << QByteArray(R"({"queue":["a","b"],"queue_index":0})") << u"ab"_s
                           << 0 << 1;
    QTest::newRow("last") << QByteArray(R"({"queue":["a","b"],"queue_index":1})") << u"ab"_s
                          << 1 << 0;
    QTest::newRow("lowest 64-bit integer")
        << QByteArray(R"({"queue_index":-9223372036854775808,"queue":["a","b"]})") << u"ab"_s
        << -1 << 2;
    QTest::newRow("negative") << QByteArray(R"({"queue_index":-5,"queue":["a","b"]})")
                              << u"ab"_s << -1 << 2;
    QTest::newRow("one past the end") << QByteArray(R"({"queue":["a","b"],"queue_index":2})")
                                      << u"ab"_s << -1 << 2;
    // 4294967297 is 2^32 + 1. Cut to 32 bits before the range check it would be 1, a valid place
    // in a list of two, and "b" would wrongly be current.
    QTest::newRow("past int's range, 1 when cut to 32 bits")
        << QByteArray(R"({"queue":["a","b"],"queue_index":4294967297})") << u"ab"_s << -1 << 2;
    QTest::newRow("huge") << QByteArray(R"({"queue":["a","b"],"queue_index":1e300})")
                          << u"ab"_s << -1 << 2;
    // Rounded down, 0.5 would pass as the first entry; it has to count as no position instead.
    QTest::newRow("fractional") << QByteArray(R"({"queue":["a","b"],"queue_index":0.5})")
                                << u"ab"_s << -1 << 2;
    QTest::newRow("a text") << QByteArray(R"({"queue":["a","b"],"queue_index":"1"})")
                            << u"ab"_s << -1 << 2;
    QTest::newRow("a position without links") << QByteArray(R"({"queue_index":0})") << u""_s
                                              << -1 << 0;
    // Left open after the comma, so that each row below adds its own position and the closing
    // brace.
    const QByteArray twelve = R"({"queue":["a","b","c","d","e","f","g","h","i","j","k","l"],)";
    // Twelve links are cut to the first ten. Position 9 is the last one kept, so it stays valid
    // with nothing left after it.
    QTest::newRow("more links than the queue holds")
        << twelve + R"("queue_index":9})" << u"abcdefghij"_s << 9 << 0;
    // Position 11 is valid in the file but its link is cut off. It becomes -1 and is not moved to
    // the last kept link, so all ten are left.
    QTest::newRow("a position among the links beyond ten")
        << twelve + R"("queue_index":11})" << u"abcdefghij"_s << -1 << 10;
}

// Writes the row's bytes to the store's path before the store is opened, so that loading meets
// exactly that content.
void TestQueue::loadsWhatIsValid()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, items);
    QFETCH(int, index);
    QFETCH(int, left);

    QFile stored(m_store->filePath());
    QVERIFY(stored.open(QIODevice::WriteOnly));
    QCOMPARE(stored.write(file), file.size());
    // Closing puts the buffered bytes in the file before the store reads it, and lets the same
    // object be opened again for reading below.
    stored.close();

    auto store = m_store->open();
    DetailsNotifier details(*store);
    QueueNotifier queue(*store, details);
    QCOMPARE(queue.value().items, links(items));
    QCOMPARE(queue.value().index, index);
    // The list is indexed only when the row has a current entry, as at() must not be given -1.
    QCOMPARE(queue.value().current(),
             index < 0 ? std::nullopt : std::optional<QString>(links(items).at(index)));
    QCOMPARE(queue.value().left(), left);
    // Loading alone stores nothing: the file stays as it was until the queue changes.
    store->flush();
    QVERIFY(stored.open(QIODevice::ReadOnly));
    // Compared byte for byte, so writing back a corrected index or the same values in another
    // layout would fail too.
    QCOMPARE(stored.readAll(), file);
}

// The result column also says whether the queue changes: true expects one signal and the new
// values stored, false expects neither. Wrappers that return true themselves are therefore for
// calls that must change something.
void TestQueue::operations_data()
{
    QTest::addColumn<QString>("before");   // one letter per link
    QTest::addColumn<int>("beforeIndex");
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("afterIndex");

    // The pointer is kept, not the text, and the row runs after this function has returned. That
    // holds for string literals, which last as long as the program.
    auto add = [](const char16_t *link) {
        return Operation([link](QueueNotifier &q) { return q.add(QString::fromUtf16(link)); });
    };
    auto start = [](const QString &letters) {
        return Operation([letters](QueueNotifier &q) { q.start(links(letters)); return true; });
    };
    auto next = Operation([](QueueNotifier &q) { return q.next(); });
    auto playAt = [](int p) { return Operation([p](QueueNotifier &q) { q.playAt(p); return true; }); };
    auto removeAt = [](int p) { return Operation([p](QueueNotifier &q) { return q.removeAt(p); }); };
    auto reorder = [](int from, int to) {
        return Operation([from, to](QueueNotifier &q) { return q.reorder(from, to); });
    };
    auto clear = Operation([](QueueNotifier &q) { q.clear(); return true; });
    auto clearKeepingCurrent =
        Operation([](QueueNotifier &q) { q.clear(QueueNotifier::Keep::current); return true; });

    QTest::newRow("add to empty") << u""_s << -1 << add(u"a") << true << u"a"_s << 0;
    QTest::newRow("add keeps current") << u"abc"_s << 1 << add(u"d") << true << u"abcd"_s << 1;
    QTest::newRow("add the same twice") << u"a"_s << 0 << add(u"a") << true << u"aa"_s << 0;
    QTest::newRow("add the tenth") << u"abcdefghi"_s << 3 << add(u"j") << true
                                   << u"abcdefghij"_s << 3;
    QTest::newRow("add to a full queue") << u"abcdefghij"_s << 3 << add(u"k") << false
                                         << u"abcdefghij"_s << 3;
    // The first link becomes current, not the one just added: the index goes from -1 to 0, though
    // "c" lands at 2.
    QTest::newRow("add to a list without a current entry")
        << u"ab"_s << -1 << add(u"c") << true << u"abc"_s << 0;
    QTest::newRow("start keeps ten") << u"xy"_s << 1 << start(u"abcdefghijkl"_s) << true
                                     << u"abcdefghij"_s << 0;
    QTest::newRow("start with three") << u""_s << -1 << start(u"abc"_s) << true << u"abc"_s << 0;
    QTest::newRow("start with none") << u"abc"_s << 2 << start(u""_s) << true << u""_s << -1;
    QTest::newRow("next") << u"abc"_s << 0 << next << true << u"abc"_s << 1;
    // The last entry is the end: the call returns false and the index stays, with no wrap to the
    // start.
    QTest::newRow("next on the last") << u"abc"_s << 2 << next << false << u"abc"_s << 2;
    QTest::newRow("next on empty") << u""_s << -1 << next << false << u""_s << -1;
    // A position to play is brought into range, 25 to the last entry and -4 to the first, whereas
    // removing and moving turn down positions outside the list.
    QTest::newRow("play past the end") << u"abc"_s << 0 << playAt(25) << true << u"abc"_s << 2;
    QTest::newRow("play before the start") << u"abc"_s << 2 << playAt(-4) << true << u"abc"_s
                                           << 0;
    // The current link stays the same, so its index drops with the list: "c" goes from 2 to 1.
    QTest::newRow("remove before current") << u"abc"_s << 2 << removeAt(0) << true << u"bc"_s
                                           << 1;
    // With the current entry gone, the index stays where the next link moves in, as in the row
    // below, and steps back to the new last one when there is none.
    QTest::newRow("remove current last") << u"abc"_s << 2 << removeAt(2) << true << u"ab"_s << 1;
    QTest::newRow("remove current middle") << u"abc"_s << 1 << removeAt(1) << true << u"ac"_s
                                           << 1;
    QTest::newRow("remove after current") << u"abc"_s << 0 << removeAt(2) << true << u"ab"_s
                                          << 0;
    QTest::newRow("remove the only one") << u"a"_s << 0 << removeAt(0) << true << u""_s << -1;
    QTest::newRow("remove outside") << u"abc"_s << 0 << removeAt(3) << false << u"abc"_s << 0;
    QTest::newRow("remove negative") << u"abc"_s << 0 << removeAt(-1) << false << u"abc"_s << 0;
    // The target is a position in the list after the link is taken out: "a" leaves "bc" and goes
    // in at 2. The current "b" moves from 1 to 0.
    QTest::newRow("move first to the end") << u"abc"_s << 1 << reorder(0, 2) << true
                                           << u"bca"_s << 0;
    QTest::newRow("move current") << u"abc"_s << 0 << reorder(0, 1) << true << u"bac"_s << 1;
    // The current entry is the second "a", at 2. After the move that entry is still at 2, but the
    // first link equal to it is at 1, and that one becomes current.
    QTest::newRow("duplicates: first equal becomes current")
        << u"aba"_s << 2 << reorder(1, 0) << true << u"baa"_s << 1;
    // The stored 7 is outside the list and loads as no position; the move then makes the first
    // link current.
    QTest::newRow("move without a current entry") << u"abc"_s << 7 << reorder(2, 0) << true
                                                  << u"cab"_s << 0;
    QTest::newRow("move to outside") << u"abc"_s << 0 << reorder(0, 3) << false << u"abc"_s
                                     << 0;
    QTest::newRow("move from outside") << u"abc"_s << 0 << reorder(5, 0) << false << u"abc"_s
                                       << 0;
    QTest::newRow("clear") << u"abc"_s << 1 << clear << true << u""_s << -1;
    QTest::newRow("clear keeping the current entry")
        << u"abcd"_s << 2 << clearKeepingCurrent << true << u"c"_s << 0;
    QTest::newRow("clear keeping the first, the current")
        << u"abc"_s << 0 << clearKeepingCurrent << true << u"a"_s << 0;
    QTest::newRow("clear keeping the last, the current")
        << u"abc"_s << 2 << clearKeepingCurrent << true << u"c"_s << 0;
    // With no current entry there is nothing to keep, so this clears the whole queue.
    QTest::newRow("clear keeping a current entry there is not")
        << u"abc"_s << -1 << clearKeepingCurrent << true << u""_s << -1;
}

void TestQueue::operations()
{
    QFETCH(QString, before);
    QFETCH(int, beforeIndex);
    QFETCH(Operation, operation);
    QFETCH(bool, result);
    QFETCH(QString, after);
    QFETCH(int, afterIndex);

    StoredQueue stored(*m_store, before, beforeIndex);
    PreferenceStore *store = stored.store.get();
    QueueNotifier &queue = stored.queue;
    // Attached after loading, so it counts only what the operation sends.
    QSignalSpy changed(&queue, &QueueNotifier::changed);

    QCOMPARE(operation(queue), result);
    QCOMPARE(queue.value().items, links(after));
    QCOMPARE(queue.value().index, afterIndex);
    if (result) {
        // One signal for the whole operation, even when both the links and the index change. The
        // store is read straight after, so it must already have the new values.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(store->stringList(PrefKey::queue), links(after));
        QCOMPARE(store->integer(PrefKey::queueIndex), afterIndex);
    } else {
        QCOMPARE(changed.count(), 0);
        QCOMPARE(store->stringList(PrefKey::queue), links(before));
    }
}

void TestQueue::undoClear_data()
{
    QTest::addColumn<QString>("before");  // one letter per link
    QTest::addColumn<int>("beforeIndex");
    QTest::addColumn<bool>("keepCurrent");

    QTest::newRow("all of it") << u"abcd"_s << 2 << false;
    QTest::newRow("around the current entry") << u"abcd"_s << 2 << true;
    QTest::newRow("after the first, the current") << u"abc"_s << 0 << true;
    QTest::newRow("before the last, the current") << u"abc"_s << 2 << true;
    // The kept "a" equals the first link removed. Undo has to bring the index back to 2, not to
    // the first equal link at 0.
    QTest::newRow("the same link as the current, kept") << u"aba"_s << 2 << true;
    // Clear takes everything here, and undo must restore -1 as well, not make the first link
    // current.
    QTest::newRow("a queue without a current entry") << u"abc"_s << -1 << true;
}

// Undo puts back the very queue Clear took: its links, which one plays, and what is stored.
void TestQueue::undoClear()
{
    QFETCH(QString, before);
    QFETCH(int, beforeIndex);
    QFETCH(bool, keepCurrent);

    StoredQueue stored(*m_store, before, beforeIndex);
    PreferenceStore *store = stored.store.get();
    QueueNotifier &queue = stored.queue;
    // A copy, since the queue's own value changes with the clear that follows.
    const QueueState cleared = queue.value();
    QSignalSpy undoable(&queue, &QueueNotifier::canUndoClearChanged);

    queue.clear(keepCurrent ? QueueNotifier::Keep::current : QueueNotifier::Keep::nothing);
    QVERIFY(queue.canUndoClear());
    QCOMPARE(undoable.count(), 1);
    // Created after the clear, so the one signal expected below is the undo's. The spy above
    // covers both steps and counts two: undo on offer, then gone.
    QSignalSpy changed(&queue, &QueueNotifier::changed);

    QVERIFY(queue.undoClear());
    QCOMPARE(queue.value(), cleared);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(store->stringList(PrefKey::queue), links(before));
    QCOMPARE(store->integer(PrefKey::queueIndex), beforeIndex);
    QVERIFY(!queue.canUndoClear());
    QCOMPARE(undoable.count(), 2);
    QVERIFY(!queue.undoClear());  // once
    QCOMPARE(queue.value(), cleared);
}

void TestQueue::undoOnlyUntilTheQueueChanges()
{
    auto store = m_store->open();
    DetailsNotifier details(*store);
    QueueNotifier queue(*store, details);
    queue.start(links(u"abc"_s));
    QVERIFY(queue.next());
    QSignalSpy undoable(&queue, &QueueNotifier::canUndoClearChanged);

    // Nothing to put back: Clear with only the current entry left takes nothing.
    queue.removeAt(2);
    // The higher position goes first. Taking out 0 before 2 would leave two links, 2 would be
    // outside them, and "c" would stay beside "b".
    queue.removeAt(0);
    queue.clear(QueueNotifier::Keep::current);
    QCOMPARE(queue.items(), links(u"b"_s));
    QVERIFY(!queue.canUndoClear());
    QCOMPARE(undoable.count(), 0);

    // A change after Clear: Undo would put back a queue the user no longer has.
    queue.start(links(u"abc"_s));
    queue.clear();
    QVERIFY(queue.canUndoClear());
    QVERIFY(queue.add(u"x"_s));
    QVERIFY(!queue.canUndoClear());
    // One signal when the clear offers undo and one when the add withdraws it; starting a new
    // queue before that sent none.
    QCOMPARE(undoable.count(), 2);
    QVERIFY(!queue.undoClear());
    // The refused undo leaves the queue alone: "x" was added to an empty list and is still its
    // current entry.
    QCOMPARE(queue.items(), links(u"x"_s));
    QCOMPARE(queue.index(), 0);
}

// Goes through the whole state container rather than a lone notifier. The inner block destroys the
// container and then its store, so the second pair can get the queue only from what was saved.
void TestQueue::snapshotSurvivesRestart()
{
    {
        auto store = m_store->open();
        StateContainer state(*store);
        QueueNotifier &queue = state.queueProvider();
        queue.start({u"https://youtu.be/aaaaaa"_s, u"https://youtu.be/bbbbbb"_s});
        QVERIFY(queue.next());
    }
    auto store = m_store->open();
    StateContainer state(*store);
    const QueueState &restored = state.queueProvider().value();
    QCOMPARE(restored.items, QStringList({u"https://youtu.be/aaaaaa"_s, u"https://youtu.be/bbbbbb"_s}));
    QCOMPARE(restored.index, 1);
    // The saved position points at the second link, so the current entry comes back with the list
    // and not just the links.
    QCOMPARE(restored.current(), u"https://youtu.be/bbbbbb"_s);
    QCOMPARE(restored.left(), 0);
}

// Runs on a core application without a GUI, so no display is needed.
QTEST_GUILESS_MAIN(TestQueue)
#include "tst_queue.moc"
