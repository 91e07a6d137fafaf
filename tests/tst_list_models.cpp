/*
 * Drives the queue and history notifiers and checks what their list models tell an attached view,
 * signal by signal, as well as the rows left afterwards. Each test opens a store, builds the
 * notifiers on it, puts a model on top and attaches the observers last, so that the setup leaves
 * no trace in the log. A change is then made on the notifier, never on the model, and the log is
 * read at once, which requires the signals to arrive during the call. The restart test opens the
 * same scratch store twice to see that order and current row survive.
 */
#include "platform/preference_store.h"
#include "state/details_notifier.h"
#include "state/history_model.h"
#include "state/queue.h"
#include "state/queue_model.h"
#include "state/state.h"
#include "support/sample_links.h"
#include "support/scratch_store.h"

#include <QAbstractItemModelTester>
#include <QTest>
#include <functional>

using namespace Qt::StringLiterals;

using QueueChange = std::function<void(QueueNotifier &)>;
// The cell type must match exactly, so each row wraps its lambda in QueueChange; a bare lambda has
// a type of its own.
Q_DECLARE_METATYPE(QueueChange)

namespace {

// What a view attached to a model is told, one line per signal: "insert 2", "remove 0",
// "move 3 to 0", "reset", "data 0-4".
class RowLog : public QObject {
public:
    // Logs only what happens after construction, so create it once the model holds its starting
    // rows. As the context object of the connections, it also ends them when it is destroyed.
    explicit RowLog(QAbstractItemModel &model)
    {
        connect(&model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex &, int first, int last) { add(u"insert"_s, first, last); });
        connect(&model, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex &, int first, int last) { add(u"remove"_s, first, last); });
        // For a move down from 0 to 2 Qt reports row 3, and 3 - 1 gives 2; for a move up from 3 to
        // 0 the reported 0 is used as it is. Only the first moved row is logged, which suits moves
        // of one row.
        connect(&model, &QAbstractItemModel::rowsMoved, this,
                [this](const QModelIndex &, int from, int, const QModelIndex &, int to) {
                    // Qt names the row the moved one goes before; the log says where it lands.
                    lines.append(u"move %1 to %2"_s.arg(from).arg(to > from ? to - 1 : to));
                });
        connect(&model, &QAbstractItemModel::modelReset, this, [this] { lines.append(u"reset"_s); });
        connect(&model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &from, const QModelIndex &to) {
                    lines.append(u"data %1-%2"_s.arg(from.row()).arg(to.row()));
                });
    }

    QStringList lines;

private:
    void add(const QString &what, int first, int last)
    {
        lines.append(first == last ? u"%1 %2"_s.arg(what).arg(first)
                                   : u"%1 %2-%3"_s.arg(what).arg(first).arg(last));
    }
};

// Values are compared as text, so a bool role reads "true" or "false", and a role without a value
// reads as an empty string.
QStringList column(const LinkListModel &model, int role)
{
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values.append(model.data(model.index(row), role).toString());
    return values;
}

// Different numbers give different links, so a row can be recognised by its number alone.
QString link(int n)
{
    return u"https://youtu.be/link%1abcd"_s.arg(n);
}

} // namespace

// The lists views show: every change reaches a view as the rows that really changed, with the
// model consistent at each step (QAbstractItemModelTester watches every signal).
class TestListModels : public QObject {
    Q_OBJECT

private slots:
    void init();
    void queueRows_data();
    void queueRows();
    void queueRolesDescribeEachRow();
    void queueAfterRestart();
    void historyRows_data();
    void historyRows();

private:

    // Kept outside the test functions' own variables so that a test can open the same store again,
    // as queueAfterRestart() does.
    std::unique_ptr<ScratchStore> m_store;
};

// Qt Test calls this before every test function and every table row, so no row sees the queue or
// history of the one before. If the check fails, the test itself is skipped.
void TestListModels::init()
{
    m_store = std::make_unique<ScratchStore>();
    QVERIFY(m_store->valid());
}

void TestListModels::queueRows_data()
{
    QTest::addColumn<QueueChange>("change");
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<int>("current");  // the row marked as playing after the change

    // The queue before each change: a b c d, "b" current.
    QTest::newRow("add") << QueueChange([](QueueNotifier &q) { q.add(u"e"_s); })
                         << QStringList{u"insert 4"_s, u"data 0-4"_s} << 1;
    // "b" slides from row 1 to row 0 and stays current. The data line spans all remaining rows,
    // because the positions behind the gap changed too.
    QTest::newRow("remove before the current")
        << QueueChange([](QueueNotifier &q) { q.removeAt(0); })
        << QStringList{u"remove 0"_s, u"data 0-2"_s} << 0;
    QTest::newRow("remove the last")
        << QueueChange([](QueueNotifier &q) { q.removeAt(3); })
        << QStringList{u"remove 3"_s, u"data 0-2"_s} << 1;
    // The result is b c a d: the current mark follows the link, not the row number. The next row
    // gives d a b c, with "b" at 2.
    QTest::newRow("reorder down") << QueueChange([](QueueNotifier &q) { q.reorder(0, 2); })
                                  << QStringList{u"move 0 to 2"_s, u"data 0-3"_s} << 0;
    QTest::newRow("reorder up") << QueueChange([](QueueNotifier &q) { q.reorder(3, 0); })
                                << QStringList{u"move 3 to 0"_s, u"data 0-3"_s} << 2;
    QTest::newRow("next") << QueueChange([](QueueNotifier &q) { q.next(); })
                          << QStringList{u"data 0-3"_s} << 2;
    // Playing the row that is already current changes nothing, so nothing may be told.
    QTest::newRow("play at the current") << QueueChange([](QueueNotifier &q) { q.playAt(1); })
                                         << QStringList() << 1;
    // The old rows are turned into the new ones without a reset: d, c and a go, "b" stays, and "x"
    // comes in before it. Removing from the bottom up keeps the smaller row numbers valid. The
    // first link of the new list becomes current.
    QTest::newRow("start over") << QueueChange([](QueueNotifier &q) { q.start({u"x"_s, u"b"_s}); })
                                << QStringList{u"remove 3"_s, u"remove 2"_s, u"remove 0"_s,
                                               u"insert 0"_s, u"data 0-1"_s}
                                << 0;
    // No data line follows, as no rows are left, and -1 matches no row.
    QTest::newRow("clear") << QueueChange([](QueueNotifier &q) { q.clear(); })
                           << QStringList{u"remove 3"_s, u"remove 2"_s, u"remove 1"_s,
                                          u"remove 0"_s}
                           << -1;
}

void TestListModels::queueRows()
{
    QFETCH(QueueChange, change);
    QFETCH(QStringList, told);
    QFETCH(int, current);

    // The order of these declarations matters: locals are destroyed in reverse, so the log and
    // tester go before the model, the model before its notifiers, and the store last.
    auto store = m_store->open();
    QueueNotifier queue(*store);
    DetailsNotifier details(*store);
    queue.start({u"a"_s, u"b"_s, u"c"_s, u"d"_s});
    // start() makes "a" current, and this step moves on to "b", the state that the table's rows
    // assume.
    queue.next();
    QueueModel model(queue, details);
    // Reports a broken model as a failure of the running test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    RowLog log(model);

    change(queue);

    QCOMPARE(log.lines, told);
    QCOMPARE(column(model, LinkListModel::LinkRole), queue.items());
    QCOMPARE(model.count(), queue.items().size());
    for (int row = 0; row < model.rowCount(); ++row) {
        // Checked on every row, so a second row left marked as current fails as well.
        QCOMPARE(model.data(model.index(row), LinkListModel::CurrentRole).toBool(), row == current);
        QCOMPARE(model.data(model.index(row), LinkListModel::PositionRole).toInt(), row + 1);
    }
}

void TestListModels::queueRolesDescribeEachRow()
{
    auto store = m_store->open();
    QueueNotifier queue(*store);
    queue.start({u"https://www.tiktok.com/@a/video/7234567890123"_s, u"https://youtu.be/dQw4w9WgXcQ"_s,
                 u"https://cdn.example/a.mp4"_s, u"https://fb.watch/x/"_s});
    DetailsNotifier details(*store);
    QueueModel model(queue, details);
    // One link of each kind, in queue order, so each label and icon is tied to its own platform.
    QCOMPARE(column(model, LinkListModel::PlatformLabelRole),
             QStringList({u"TikTok"_s, u"YouTube"_s, u"Video"_s, u"Facebook / Instagram"_s}));
    QCOMPARE(column(model, LinkListModel::PlatformIconRole),
             QStringList({u"music_note"_s, u"smart_display"_s, u"movie"_s, u"link"_s}));
    const QHash<int, QByteArray> roles = model.roleNames();
    // Role names are plain strings, so a renamed one would still compile and only fail the views
    // that use it. The name is also the failure message.
    for (const char *name : {"link", "platformLabel", "platformIcon", "position", "current"})
        QVERIFY2(roles.values().contains(name), name);
}

void TestListModels::queueAfterRestart()
{
    QStringList links = queuedLinks(5);
    {
        auto store = m_store->open();
        QueueNotifier queue(*store);
        queue.start(links);
        queue.next();
        // The current link is at row 1 after next(); moving the last link to the front pushes it
        // to row 2, the row expected after the restart.
        queue.reorder(4, 0);
        // Called while the store is still open; the block then ends the queue and the store before
        // the second open().
        store->flush();
    }
    // Repeats the reorder on the expected list: the last link goes first.
    links.prepend(links.takeLast());

    auto store = m_store->open();
    QueueNotifier queue(*store);
    DetailsNotifier details(*store);
    QueueModel model(queue, details);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(column(model, LinkListModel::LinkRole), links);
    QCOMPARE(model.data(model.index(2), LinkListModel::CurrentRole).toBool(), true);

    // The restored rows move as any others.
    RowLog log(model);
    queue.reorder(2, 4);
    QCOMPARE(log.lines, QStringList({u"move 2 to 4"_s, u"data 0-4"_s}));
    QCOMPARE(model.data(model.index(4), LinkListModel::CurrentRole).toBool(), true);
}

void TestListModels::historyRows_data()
{
    // The columns describe the history before the change, the length limit of the model, the
    // change, and then the signals and rows it must give.
    QTest::addColumn<int>("watched");     // links watched before, link(1) the most recent
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("added");   // "" to clear the history instead
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("first link") << 0 << 5 << link(1) << QStringList{u"insert 0"_s, u"data 0-0"_s}
                                << QStringList{link(1)};
    QTest::newRow("new link on a short list")
        << 2 << 5 << link(9) << QStringList{u"insert 0"_s, u"data 0-2"_s}
        << QStringList{link(9), link(1), link(2)};
    // The last row leaves before the new one enters, so the list never grows past its limit of 5,
    // not even between two signals.
    QTest::newRow("new link on a full home list")
        << 8 << 5 << link(9) << QStringList{u"remove 4"_s, u"insert 0"_s, u"data 0-4"_s}
        << QStringList{link(9), link(1), link(2), link(3), link(4)};
    QTest::newRow("watched again moves up")
        << 4 << 10 << link(3) << QStringList{u"move 2 to 0"_s, u"data 0-3"_s}
        << QStringList{link(3), link(1), link(2), link(4)};
    // link(7) is in the history but at place 7, outside the 5 rows shown. To the view it is a new
    // row, so it is inserted and not moved.
    QTest::newRow("watched again from beyond the list")
        << 8 << 5 << link(7) << QStringList{u"remove 4"_s, u"insert 0"_s, u"data 0-4"_s}
        << QStringList{link(7), link(1), link(2), link(3), link(4)};
    // The link already stands first, so the order stays the same and no signal is due.
    QTest::newRow("the most recent again") << 3 << 5 << link(1) << QStringList()
                                           << QStringList{link(1), link(2), link(3)};
    QTest::newRow("clear") << 3 << 10 << QString()
                           << QStringList{u"remove 2"_s, u"remove 1"_s, u"remove 0"_s}
                           << QStringList();
}

void TestListModels::historyRows()
{
    QFETCH(int, watched);
    QFETCH(int, shown);
    QFETCH(QString, added);
    QFETCH(QStringList, told);
    QFETCH(QStringList, rows);

    auto store = m_store->open();
    RecentNotifier recent(*store);
    // Counts down because the latest addition goes first: link(1) is added last and ends up on
    // top. With 0 nothing is added.
    for (int n = watched; n >= 1; --n)
        recent.add(link(n));
    DetailsNotifier details(*store);
    HistoryModel model(recent, details, shown);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), std::min(watched, shown));
    RowLog log(model);

    if (added.isEmpty())
        recent.clear();
    else
        recent.add(added);

    QCOMPARE(log.lines, told);
    QCOMPARE(column(model, LinkListModel::LinkRole), rows);
    // History rows must answer this role with a real false; a missing value would read as an empty
    // string and fail.
    QCOMPARE(column(model, LinkListModel::CurrentRole), QStringList(rows.size(), u"false"_s));
}

// Gives the tests a core application object without any GUI, which is enough for models that no
// real view shows.
QTEST_GUILESS_MAIN(TestListModels)
#include "tst_list_models.moc"
