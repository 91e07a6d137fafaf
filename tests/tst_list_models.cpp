/*
 * Drives list models through single changes and checks both the resulting rows and the exact
 * signals a view would hear. Each data-driven case carries its change as a function, the signal
 * lines expected and the state expected afterwards. The test builds and fills a model first, then
 * attaches the log, so only the change itself is recorded. The queue and the history keep their
 * data in a scratch store made anew for each case, while the first-rows model is also run over a
 * plain string list.
 */
#include "platform/preference_store.h"
#include "state/details_notifier.h"
#include "state/first_rows_model.h"
#include "state/queue.h"
#include "state/state.h"
#include "state/translations.h"
#include "support/sample_links.h"
#include "support/scratch_store.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>
#include <functional>

using namespace Qt::StringLiterals;

using QueueChange = std::function<void(QueueNotifier &)>;
// Test columns travel through Qt's meta-type system, so the function type is declared to it before
// addColumn and QFETCH use it.
Q_DECLARE_METATYPE(QueueChange)
using ListChange = std::function<void(QStringListModel &)>;
// Applied to the source list, not to the model under test, which has to pass the change on by
// itself.
Q_DECLARE_METATYPE(ListChange)

namespace {

// What a view attached to a model is told, one line per signal: "insert 2", "remove 0",
// "move 3 to 0", "reset", "data 0-4 position" (with the roles named).
class RowLog : public QObject {
public:
    // Connects at construction and starts empty, so whatever the model signalled earlier is
    // absent. The model must outlive its use here, as the data handler keeps a reference to it.
    explicit RowLog(QAbstractItemModel &model)
    {
        connect(&model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex &, int first, int last) { add(u"insert"_s, first, last); });
        connect(&model, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex &, int first, int last) { add(u"remove"_s, first, last); });
        // For example, a row moved from 0 to 2 arrives with destination 3 and is logged as "move 0
        // to 2", while a move from 3 to 0 arrives with 0 and stays so. The last moved row is
        // ignored, so a move of several rows would read like a move of one.
        connect(&model, &QAbstractItemModel::rowsMoved, this,
                [this](const QModelIndex &, int from, int, const QModelIndex &, int to) {
                    // Qt names the row the moved one goes before; the log says where it lands.
                    lines.append(u"move %1 to %2"_s.arg(from).arg(to > from ? to - 1 : to));
                });
        connect(&model, &QAbstractItemModel::modelReset, this, [this] { lines.append(u"reset"_s); });
        // Role names keep the order in which the signal lists them, so expected lines depend on
        // that order. A signal with no roles leaves nothing after the row range.
        connect(&model, &QAbstractItemModel::dataChanged, this,
                [this, &model](const QModelIndex &from, const QModelIndex &to,
                               const QList<int> &roles) {
                    QStringList names;
                    for (const int role : roles)
                        names.append(QString::fromLatin1(model.roleNames().value(role)));
                    lines.append(u"data %1-%2 %3"_s.arg(from.row()).arg(to.row())
                                     .arg(names.join(u' ')));
                });
    }

    QStringList lines;

private:
    // A range of one row is shortened: 4 to 4 gives "insert 4", 0 to 3 gives "insert 0-3".
    void add(const QString &what, int first, int last)
    {
        lines.append(first == last ? u"%1 %2"_s.arg(what).arg(first)
                                   : u"%1 %2-%3"_s.arg(what).arg(first).arg(last));
    }
};

// Reads one role from every row as text. A boolean becomes "true" or "false", which the history
// test relies on.
QStringList column(const QAbstractItemModel &model, int role)
{
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values.append(model.data(model.index(row, 0), role).toString());
    return values;
}

QString link(int n)
{
    return u"https://youtu.be/link%1abcd"_s.arg(n);
}

} // namespace

// The lists views show: every change reaches a view as it happens, as the rows that change,
// with the model consistent at each step (QAbstractItemModelTester watches every signal).
class TestListModels : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function and again before every data row, so no case
    // sees what an earlier one stored.
    void init();
    void queueRows_data();
    void queueRows();
    void queueRolesDescribeEachRow();
    void queueAfterRestart();
    void historyRows_data();
    void historyRows();
    void firstRows_data();
    void firstRows();

private:
    // Kept as a member so that one test can open the same storage twice, as the restart test does.
    std::unique_ptr<ScratchStore> m_store;
};

void TestListModels::init()
{
    m_store = std::make_unique<ScratchStore>();
    // A failure here makes Qt Test skip the case about to run.
    QVERIFY(m_store->valid());
}

void TestListModels::queueRows_data()
{
    QTest::addColumn<QueueChange>("change");
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<int>("current");  // the row marked as playing after the change

    using Keep = QueueNotifier::Keep;
    // The queue before each change: a b c d, "b" current.
    QTest::newRow("add") << QueueChange([](QueueNotifier &q) { q.add(u"e"_s); })
                         << QStringList{u"insert 4"_s} << 1;
    // "b" slides from row 1 to row 0 and stays the current one, so the index changes but no row's
    // mark does. Only the positions of the three remaining rows are told.
    QTest::newRow("remove before the current")
        << QueueChange([](QueueNotifier &q) { q.removeAt(0); })
        << QStringList{u"remove 0"_s, u"data 0-2 position"_s} << 0;
    // "c" slides into row 1 and takes over as current. Its mark changes from false to true, which
    // needs a signal of its own after the positions.
    QTest::newRow("remove the current")
        << QueueChange([](QueueNotifier &q) { q.removeAt(1); })
        << QStringList{u"remove 1"_s, u"data 1-2 position"_s, u"data 1-1 current"_s} << 1;
    // No row follows the removed one, so no position changes.
    QTest::newRow("remove the last")
        << QueueChange([](QueueNotifier &q) { q.removeAt(3); }) << QStringList{u"remove 3"_s}
        << 1;
    // The result is b c a d: the rows from the old place to the new one get new positions, and "d"
    // at row 3 is left out.
    QTest::newRow("reorder down") << QueueChange([](QueueNotifier &q) { q.reorder(0, 2); })
                                  << QStringList{u"move 0 to 2"_s, u"data 0-2 position"_s} << 0;
    // The result is d a b c, which carries the current "b" from row 1 to row 2.
    QTest::newRow("reorder up") << QueueChange([](QueueNotifier &q) { q.reorder(3, 0); })
                                << QStringList{u"move 3 to 0"_s, u"data 0-3 position"_s} << 2;
    // The mark travels with the row: a c d b, with "b" still current at row 3 and no signal for
    // the current role.
    QTest::newRow("reorder the current")
        << QueueChange([](QueueNotifier &q) { q.reorder(1, 3); })
        << QStringList{u"move 1 to 3"_s, u"data 1-3 position"_s} << 3;
    QTest::newRow("dropped in its own place")
        << QueueChange([](QueueNotifier &q) { q.reorder(2, 2); }) << QStringList() << 1;
    // Two rows change their mark, the one left and the one entered, and each is told separately.
    QTest::newRow("next") << QueueChange([](QueueNotifier &q) { q.next(); })
                          << QStringList{u"data 1-1 current"_s, u"data 2-2 current"_s} << 2;
    QTest::newRow("play at the current") << QueueChange([](QueueNotifier &q) { q.playAt(1); })
                                         << QStringList() << 1;
    // "b" is in the new list as well, yet the current row is the first one: starting does not
    // follow the link that was playing.
    QTest::newRow("start over") << QueueChange([](QueueNotifier &q) { q.start({u"x"_s, u"b"_s}); })
                                << QStringList{u"reset"_s} << 0;
    // An empty queue has no current row, which the index reports as -1.
    QTest::newRow("clear") << QueueChange([](QueueNotifier &q) { q.clear(); })
                           << QStringList{u"remove 0-3"_s} << -1;
    // The rows after "b" go first, so removing 2-3 does not shift row 0, which goes next. "b" then
    // drops from position 2 to 1.
    QTest::newRow("clear keeping the current")
        << QueueChange([](QueueNotifier &q) { q.clear(Keep::current); })
        << QStringList{u"remove 2-3"_s, u"remove 0"_s, u"data 0-0 position"_s} << 0;
    // The rows come back in one insertion, and the mark on "b" is told afterwards as a data
    // change.
    QTest::newRow("clear, then undo")
        << QueueChange([](QueueNotifier &q) { q.clear(); q.undoClear(); })
        << QStringList{u"remove 0-3"_s, u"insert 0-3"_s, u"data 1-1 current"_s} << 1;
    // The row that plays stays as it was, the others come back around it.
    QTest::newRow("clear keeping the current, then undo")
        << QueueChange([](QueueNotifier &q) { q.clear(Keep::current); q.undoClear(); })
        << QStringList{u"remove 2-3"_s, u"remove 0"_s, u"data 0-0 position"_s, u"insert 0"_s,
                       u"data 1-1 position"_s, u"insert 2-3"_s}
        << 1;
}

void TestListModels::queueRows()
{
    QFETCH(QueueChange, change);
    QFETCH(QStringList, told);
    QFETCH(int, current);

    // The store is declared first and the queue last, so they are destroyed in reverse and nothing
    // is left using an object already gone.
    auto store = m_store->open();
    DetailsNotifier details(*store);
    QueueNotifier queue(*store, details);
    queue.start({u"a"_s, u"b"_s, u"c"_s, u"d"_s});
    // Starting leaves row 0 current; this step makes it "b", with a row before it and two after.
    queue.next();
    // Checks the model's consistency at each signal and reports a violation as a failure of this
    // test.
    QAbstractItemModelTester tester(&queue, QAbstractItemModelTester::FailureReportingMode::QtTest);
    RowLog log(queue);

    change(queue);

    QCOMPARE(log.lines, told);
    QCOMPARE(column(queue, LinkListModel::LinkRole), queue.items());
    QCOMPARE(queue.count(), queue.items().size());
    QCOMPARE(queue.index(), current);
    // Checks every row, so a mark left behind on another row fails too. Positions count from 1.
    // After a full clear the loop has no rows to visit.
    for (int row = 0; row < queue.rowCount(); ++row) {
        QCOMPARE(queue.data(queue.index(row), LinkListModel::CurrentRole).toBool(), row == current);
        QCOMPARE(queue.data(queue.index(row), LinkListModel::PositionRole).toInt(), row + 1);
    }
}

void TestListModels::queueRolesDescribeEachRow()
{
    auto store = m_store->open();
    // The English texts ("Video").
    LangNotifier lang(*store, QLocale(u"en_US"_s));
    const Translations texts(lang);
    DetailsNotifier details(*store);
    QueueNotifier queue(*store, details);
    // One link for each kind of answer: two recognised platforms, a direct media file that gets
    // the translated text, and a Facebook link that shares its label with Instagram.
    queue.start({u"https://www.tiktok.com/@a/video/7234567890123"_s, u"https://youtu.be/dQw4w9WgXcQ"_s,
                 u"https://cdn.example/a.mp4"_s, u"https://fb.watch/x/"_s});
    QCOMPARE(column(queue, LinkListModel::PlatformLabelRole),
             QStringList({u"TikTok"_s, u"YouTube"_s, u"Video"_s, u"Facebook / Instagram"_s}));
    QCOMPARE(column(queue, LinkListModel::PlatformIconRole),
             QStringList({u"music_note"_s, u"smart_display"_s, u"movie"_s, u"link"_s}));
    const QHash<int, QByteArray> roles = queue.roleNames();
    // Views find roles by name, so a missing name would leave a binding empty. The name is also
    // the failure message.
    for (const char *name : {"link", "platformLabel", "platformIcon", "position", "current",
                             "title", "author", "thumbnail", "byline"})
        QVERIFY2(roles.values().contains(name), name);
}

void TestListModels::queueAfterRestart()
{
    QStringList links = queuedLinks(5);
    {
        // The inner scope ends the first queue and its store before the same storage is opened
        // again, and the flush writes out what is pending before that.
        auto store = m_store->open();
        DetailsNotifier details(*store);
        QueueNotifier queue(*store, details);
        queue.start(links);
        queue.next();
        // The last link goes to the front, which pushes the current one from row 1 to row 2.
        queue.reorder(4, 0);
        store->flush();
    }
    // Does to the expected list what the reorder did to the queue: 0 1 2 3 4 becomes 4 0 1 2 3.
    links.prepend(links.takeLast());

    auto store = m_store->open();
    DetailsNotifier details(*store);
    QueueNotifier queue(*store, details);
    QAbstractItemModelTester tester(&queue, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(column(queue, LinkListModel::LinkRole), links);
    // The restored current row is the moved one, row 2, not the row 1 that next() chose.
    QCOMPARE(queue.data(queue.index(2), LinkListModel::CurrentRole).toBool(), true);

    // The restored rows move as any others.
    RowLog log(queue);
    queue.reorder(2, 4);
    QCOMPARE(log.lines, QStringList({u"move 2 to 4"_s, u"data 2-4 position"_s}));
    QCOMPARE(queue.data(queue.index(4), LinkListModel::CurrentRole).toBool(), true);
}

void TestListModels::historyRows_data()
{
    QTest::addColumn<int>("watched");     // links watched before, link(1) the most recent
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("added");   // "" to clear the history instead
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("first link") << 0 << 5 << link(1) << QStringList{u"insert 0"_s}
                                << QStringList{link(1)};
    // The two older links shift from rows 0-1 to 1-2, and the new row itself needs no position
    // signal.
    QTest::newRow("new link on a short list")
        << 2 << 5 << link(9) << QStringList{u"insert 0"_s, u"data 1-2 position"_s}
        << QStringList{link(9), link(1), link(2)};
    // The last visible row leaves before the new one enters, so a view is at no moment told of
    // more than five rows. link(5) drops off this list.
    QTest::newRow("new link on a full home list")
        << 8 << 5 << link(9)
        << QStringList{u"remove 4"_s, u"insert 0"_s, u"data 1-4 position"_s}
        << QStringList{link(9), link(1), link(2), link(3), link(4)};
    QTest::newRow("new link on a full history")
        << 12 << 12 << link(13)
        << QStringList{u"remove 11"_s, u"insert 0"_s, u"data 1-11 position"_s}
        << QStringList{link(13), link(1), link(2), link(3), link(4), link(5), link(6), link(7),
                       link(8), link(9), link(10), link(11)};
    // Only the rows between the old and new place change position; link(4) at row 3 is untouched.
    QTest::newRow("watched again moves up")
        << 4 << 10 << link(3) << QStringList{u"move 2 to 0"_s, u"data 0-2 position"_s}
        << QStringList{link(3), link(1), link(2), link(4)};
    // link(7) was at row 6, which a view of five rows has not seen, so the move appears as a
    // removal and an insertion. Position changes include row 0, as they do for a move and unlike
    // for a new link.
    QTest::newRow("watched again from beyond the list")
        << 8 << 5 << link(7)
        << QStringList{u"remove 4"_s, u"insert 0"_s, u"data 0-4 position"_s}
        << QStringList{link(7), link(1), link(2), link(3), link(4)};
    // It is already at the top, so nothing changes and nothing may be told.
    QTest::newRow("the most recent again") << 3 << 5 << link(1) << QStringList()
                                           << QStringList{link(1), link(2), link(3)};
    QTest::newRow("clear") << 3 << 10 << QString() << QStringList{u"remove 0-2"_s}
                           << QStringList();
}

// The history is one list, of which each screen shows the first rows.
void TestListModels::historyRows()
{
    QFETCH(int, watched);
    QFETCH(int, shown);
    QFETCH(QString, added);
    QFETCH(QStringList, told);
    QFETCH(QStringList, rows);

    auto store = m_store->open();
    DetailsNotifier details(*store);
    RecentNotifier recent(*store, details);
    // Counts down so that link(1) is added last and ends up as the most recent.
    for (int n = watched; n >= 1; --n)
        recent.add(link(n));
    FirstRowsModel model(recent, shown);
    const auto reporting = QAbstractItemModelTester::FailureReportingMode::QtTest;
    // The history is checked as well as the model over it, since a wrong signal from the source
    // would mislead the other.
    QAbstractItemModelTester recentTester(&recent, reporting);
    QAbstractItemModelTester tester(&model, reporting);
    QCOMPARE(model.rowCount(), std::min(watched, shown));
    RowLog log(model);
    // Created after the history is filled, so it counts only what the change causes.
    QSignalSpy counted(&model, &FirstRowsModel::countChanged);

    // An empty link stands for clearing, as the data table sets out.
    if (added.isEmpty())
        recent.clear();
    else
        recent.add(added);

    QCOMPARE(log.lines, told);
    QCOMPARE(column(model, LinkListModel::LinkRole), rows);
    // The history has nothing playing, so every row must answer false, not an invalid value, which
    // would read as empty text.
    QCOMPARE(column(model, LinkListModel::CurrentRole), QStringList(rows.size(), u"false"_s));
    QCOMPARE(model.count(), rows.size());
    // Applies where the number of rows differs afterwards: 2 watched and a new one gives 3. A full
    // list that swaps a row keeps its count, and the signal is then not checked either way.
    if (rows.size() != std::min(watched, shown))
        QVERIFY(!counted.isEmpty());  // views bound to the count follow it
}

void TestListModels::firstRows_data()
{
    QTest::addColumn<QString>("list");  // one letter a row
    QTest::addColumn<ListChange>("change");
    QTest::addColumn<QStringList>("told");
    // A space stands for an inserted row, whose text is empty: "a  bc" is five rows, two of them
    // blank.
    QTest::addColumn<QString>("rows");  // the first five rows after the change

    auto insert = [](int row, int n) {
        return ListChange([=](QStringListModel &m) { m.insertRows(row, n); });
    };
    auto remove = [](int row, int n) {
        return ListChange([=](QStringListModel &m) { m.removeRows(row, n); });
    };
    // The destination follows Qt's convention: the row to go before, numbered as before the move.
    // Moving row 0 before row 5 therefore lands it at 4.
    auto move = [](int row, int n, int before) {
        return ListChange([=](QStringListModel &m) { m.moveRows({}, row, n, {}, before); });
    };
    auto set = [](int row) {
        return ListChange([=](QStringListModel &m) { m.setData(m.index(row), u"x"_s); });
    };
    const QString list = u"abcdefgh"_s;

    // Two rows enter at 1, so "d" and "e" are pushed past the fifth place and must go first.
    QTest::newRow("insert among them") << list << insert(1, 2)
                                       << QStringList{u"remove 3-4"_s, u"insert 1-2"_s}
                                       << u"a  bc"_s;
    // Row 5 is the first one outside, so an insertion exactly there stays unseen.
    QTest::newRow("insert after them") << list << insert(5, 2) << QStringList() << u"abcde"_s;
    QTest::newRow("insert into a short list") << u"abc"_s << insert(3, 1)
                                              << QStringList{u"insert 3"_s} << u"abc "_s;
    // Of the six new rows only four fit after "a". They push out both "b" and "c", although the
    // list had room for two more.
    QTest::newRow("insert more than they hold") << u"abc"_s << insert(1, 6)
                                                << QStringList{u"remove 1-2"_s, u"insert 1-4"_s}
                                                << u"a    "_s;
    // "f" and "g" move up from beyond the fifth row to fill the gap at the end.
    QTest::newRow("remove among them") << list << remove(1, 2)
                                       << QStringList{u"remove 1-2"_s, u"insert 3-4"_s}
                                       << u"adefg"_s;
    // Of the four removed rows only "d" and "e" were visible. Just "h" remains to follow, so the
    // list ends with four rows.
    QTest::newRow("remove across their end") << list << remove(3, 4)
                                             << QStringList{u"remove 3-4"_s, u"insert 3"_s}
                                             << u"abch"_s;
    QTest::newRow("remove after them") << list << remove(6, 2) << QStringList() << u"abcde"_s;
    QTest::newRow("move among them") << list << move(4, 1, 0)
                                     << QStringList{u"move 4 to 0"_s} << u"eabcd"_s;
    // Row 5 is outside, but going before it means landing at row 4, so this still counts as a move
    // within the five.
    QTest::newRow("move to their last place") << list << move(0, 1, 5)
                                              << QStringList{u"move 0 to 4"_s} << u"bcdea"_s;
    // "b" leaves for the far end, and "f" takes the freed last place.
    QTest::newRow("move out of them") << list << move(1, 1, 8)
                                      << QStringList{u"remove 1"_s, u"insert 4"_s} << u"acdef"_s;
    // "e" gives up the last place before "g" enters at row 2.
    QTest::newRow("move into them") << list << move(6, 1, 2)
                                    << QStringList{u"remove 4"_s, u"insert 2"_s} << u"abgcd"_s;
    QTest::newRow("move after them") << list << move(5, 1, 8) << QStringList() << u"abcde"_s;
    // "a" and "b" go before "g", giving c d e f a b g h. "a" ends inside the five and "b" outside,
    // and the whole change is told as a reset.
    QTest::newRow("move several") << list << move(0, 2, 6) << QStringList{u"reset"_s}
                                  << u"cdefa"_s;
    // Sorting reaches the model as a layout change, not as row signals, and is passed on as a
    // reset.
    QTest::newRow("sort")
        << list << ListChange([](QStringListModel &m) { m.sort(0, Qt::DescendingOrder); })
        << QStringList{u"reset"_s} << u"hgfed"_s;
    QTest::newRow("reset")
        << list << ListChange([](QStringListModel &m) { m.setStringList({u"z"_s}); })
        << QStringList{u"reset"_s} << u"z"_s;
    // A string list names both the display and the edit role when a text is set, and both are
    // passed on.
    QTest::newRow("data among them") << list << set(2) << QStringList{u"data 2-2 display edit"_s}
                                     << u"abxde"_s;
    QTest::newRow("data after them") << list << set(6) << QStringList() << u"abcde"_s;
}

// Any list's first rows, told as they change.
void TestListModels::firstRows()
{
    QFETCH(QString, list);
    QFETCH(ListChange, change);
    QFETCH(QStringList, told);
    QFETCH(QString, rows);

    QStringList letters;
    for (const QChar letter : list)
        letters.append(QString(letter));
    QStringListModel source(letters);
    FirstRowsModel model(source, 5);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    RowLog log(model);

    change(source);

    QCOMPARE(log.lines, told);
    // Blank rows vanish when joined, so the spaces are dropped from the expected text as well. The
    // row counts below are what prove the blanks are there.
    QCOMPARE(column(model, Qt::DisplayRole).join(QString()),
             QString(rows).replace(u' ', QString()));
    QCOMPARE(model.rowCount(), rows.size());
    QCOMPARE(model.count(), rows.size());
}

// The models need no windows, so a core application is enough and the tests run without a display.
QTEST_GUILESS_MAIN(TestListModels)
#include "tst_list_models.moc"
