/*
 * Exercises PreferenceStore against real files in a temporary folder: typed values in and out,
 * deferred writing, damaged files and failing writes. Each test and each data row starts in a
 * fresh folder. The tests share one pattern: make a store, call open(), set or read values, then
 * look at the file itself or at a second store on the same path. Setters change what the readers
 * return at once but reach the disk later, so a test that looks at the disk first calls flush(),
 * destroys the store or lets the event loop run.
 */
#include "platform/preference_store.h"
#include "support/write_block.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

using namespace Qt::StringLiterals;

class TestPreferenceStore : public QObject {
    Q_OBJECT

private slots:
    void init();
    void missingFileIsEmpty();
    void valuesSurviveReopening();
    void wrongTypeReadsAsAbsent_data();
    void wrongTypeReadsAsAbsent();
    void writesReachDiskWithoutFlush();
    void readsSeeWritesAtOnce();
    void removeIsPersisted();
    void unreadableFileIsKeptAside_data();
    void unreadableFileIsKeptAside();
    void failedWritesLoseNothing_data();
    void failedWritesLoseNothing();
    void defaultPathIsInConfigFolder();

private:
    // The nested folder does not exist after init(), so the store's first write has to create it.
    // Tests that place a file there themselves call mkpath first.
    QString path() const { return m_dir->filePath(u"nested/preferences.json"_s); }
    // Gives an empty object when the file is missing, is not JSON or has a root other than an
    // object, so it can be polled before the first write has landed.
    QJsonObject fileContents() const;
    QByteArray fileBytes() const;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestPreferenceStore::init()
{
    // Qt Test calls init() before each test function and each data row. Replacing the pointer
    // deletes the previous folder with its contents.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QJsonObject TestPreferenceStore::fileContents() const
{
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QByteArray TestPreferenceStore::fileBytes() const
{
    QFile file(path());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestPreferenceStore::missingFileIsEmpty()
{
    PreferenceStore store(path());
    store.open();
    QCOMPARE(store.string(u"lang"_s), std::nullopt);
    QCOMPARE(store.integer(u"queue_index"_s), std::nullopt);
    QVERIFY(!QFile::exists(path())); // opening alone writes nothing
}

void TestPreferenceStore::valuesSurviveReopening()
{
    {
        PreferenceStore store(path());
        store.open();
        store.setString(u"lang"_s, u"fr"_s);
        store.setStringList(u"queue"_s, {u"https://a"_s, u"https://b"_s, u"https://a"_s});
        // An empty list has to come back as an empty list, not as absent. The same holds for false
        // below.
        store.setStringList(u"recent"_s, {});
        store.setInteger(u"queue_index"_s, -1);
        // 2^52 is 4503599627370496: too large for 32 bits but still exact as a double, so a cut to
        // int on the way would show.
        store.setInteger(u"big"_s, qint64(1) << 52);
        store.setBoolean(u"weekly_nudge"_s, false);
        store.setNumber(u"speed"_s, 1.25);
        store.setObject(u"positions"_s, {{u"https://a"_s, 61.5}});
    } // destruction writes what is pending
    PreferenceStore store(path());
    store.open();
    QCOMPARE(store.string(u"lang"_s), u"fr"_s);
    QCOMPARE(store.stringList(u"queue"_s),
             QStringList({u"https://a"_s, u"https://b"_s, u"https://a"_s}));
    QCOMPARE(store.stringList(u"recent"_s), QStringList());
    QCOMPARE(store.integer(u"queue_index"_s), -1);
    QCOMPARE(store.integer(u"big"_s), qint64(1) << 52);
    QCOMPARE(store.boolean(u"weekly_nudge"_s), false);
    QCOMPARE(store.number(u"speed"_s), 1.25);
    QCOMPARE(store.object(u"positions"_s), (QJsonObject{{u"https://a"_s, 61.5}}));
}

void TestPreferenceStore::wrongTypeReadsAsAbsent_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("types"); // the readers that find the value
    QTest::newRow("text") << QByteArray(R"({"k": "3"})") << QStringList{u"string"_s};
    // 3 satisfies two readers, while 1.5 below satisfies number() alone: integer() does not round.
    QTest::newRow("integer") << QByteArray(R"({"k": 3})") << QStringList{u"integer"_s, u"number"_s};
    QTest::newRow("bool") << QByteArray(R"({"k": false})") << QStringList{u"boolean"_s};
    QTest::newRow("list") << QByteArray(R"({"k": ["a", ""]})") << QStringList{u"stringList"_s};
    QTest::newRow("fraction") << QByteArray(R"({"k": 1.5})") << QStringList{u"number"_s};
    // 1e300 is a whole number that no qint64 can hold, so integer() reports it absent while
    // number() still finds it.
    QTest::newRow("beyond 64 bits") << QByteArray(R"({"k": 1e300})") << QStringList{u"number"_s};
    // One element that is not a string makes the whole list absent; it is neither skipped nor
    // converted.
    QTest::newRow("list with a number") << QByteArray(R"({"k": ["a", 2]})") << QStringList();
    QTest::newRow("null") << QByteArray(R"({"k": null})") << QStringList();
    QTest::newRow("object") << QByteArray(R"({"k": {"a": 1}})") << QStringList{u"object"_s};
}

void TestPreferenceStore::wrongTypeReadsAsAbsent()
{
    QFETCH(QByteArray, json);
    QFETCH(QStringList, types);
    QDir().mkpath(QFileInfo(path()).absolutePath());
    QFile file(path());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(json);
    file.close();

    PreferenceStore store(path());
    store.open();
    // Each reader is asked for the same key and has to find it exactly when the row lists that
    // reader. For 3, integer() and number() hold a value and the other four are nullopt.
    QCOMPARE(store.string(u"k"_s).has_value(), types.contains(u"string"));
    QCOMPARE(store.integer(u"k"_s).has_value(), types.contains(u"integer"));
    QCOMPARE(store.boolean(u"k"_s).has_value(), types.contains(u"boolean"));
    QCOMPARE(store.stringList(u"k"_s).has_value(), types.contains(u"stringList"));
    QCOMPARE(store.number(u"k"_s).has_value(), types.contains(u"number"));
    QCOMPARE(store.object(u"k"_s).has_value(), types.contains(u"object"));
}

void TestPreferenceStore::writesReachDiskWithoutFlush()
{
    PreferenceStore store(path());
    store.open();
    // These 101 changes come without a return to the event loop. The check below polls for the
    // last value, so it does not matter how many earlier ones are written.
    for (int i = 0; i <= 100; ++i)
        store.setInteger(u"queue_index"_s, i);
    store.setString(u"lang"_s, u"en"_s);
    // The store is still alive and flush() is not called: the macro runs the event loop while it
    // polls, which gives the deferred write its chance. Ten seconds is the limit, not a fixed
    // delay.
    QTRY_COMPARE_WITH_TIMEOUT(fileContents().value(u"queue_index"_s).toInt(), 100, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(fileContents().value(u"lang"_s).toString(), u"en"_s, 10000);
}

void TestPreferenceStore::readsSeeWritesAtOnce()
{
    PreferenceStore store(path());
    store.open();
    store.setBoolean(u"notif_asked"_s, true);
    QCOMPARE(store.boolean(u"notif_asked"_s), true);
    store.setString(u"notif_asked"_s, u"x"_s);
    // The second setter replaced the value together with its type, so the boolean reader finds
    // nothing rather than the former true.
    QCOMPARE(store.boolean(u"notif_asked"_s), std::nullopt);
    QCOMPARE(store.string(u"notif_asked"_s), u"x"_s);
}

void TestPreferenceStore::removeIsPersisted()
{
    {
        PreferenceStore store(path());
        store.open();
        store.setStringList(u"recent"_s, {u"a"_s});
        // Puts the key on disk first. Without this the final check would also pass if the list had
        // never been written.
        store.flush();
        QVERIFY(fileContents().contains(u"recent"_s));
        store.remove(u"recent"_s);
        QCOMPARE(store.stringList(u"recent"_s), std::nullopt);
    }
    QVERIFY(!fileContents().contains(u"recent"_s));
}

void TestPreferenceStore::unreadableFileIsKeptAside_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::newRow("truncated") << QByteArray(R"({"lang": "fr", "queue": ["ht)");
    QTest::newRow("not JSON") << QByteArray("lang=fr\n");
    // Valid JSON, but the root is not an object, so it counts as unreadable too.
    QTest::newRow("array") << QByteArray(R"(["fr"])");
    // A file of zero bytes is kept aside like a damaged one, unlike a missing file, which simply
    // reads as empty.
    QTest::newRow("empty") << QByteArray();
    // The explicit length is needed because the first byte is zero, which would otherwise end the
    // string at once.
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe{", 4);
}

void TestPreferenceStore::unreadableFileIsKeptAside()
{
    QFETCH(QByteArray, contents);
    QDir().mkpath(QFileInfo(path()).absolutePath());
    {
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

    // Has to be set up before open(), which logs the warning. It also makes the test fail if no
    // such warning comes.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(u"^quillmoor: preferences: .* could not be read"_s));
    {
        PreferenceStore store(path());
        store.open();
        QCOMPARE(store.string(u"lang"_s), std::nullopt);
        store.setString(u"lang"_s, u"en"_s);
    }

    // The broken file is still there, byte for byte, under a new name beside the new file.
    const QStringList aside = QDir(QFileInfo(path()).absolutePath())
                                  .entryList({u"preferences.json.unreadable-*"_s}, QDir::Files);
    // Checked before first() is called, which needs a list with at least one name.
    QCOMPARE(aside.size(), 1);
    QFile kept(QFileInfo(path()).absolutePath() + u'/' + aside.first());
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), contents);

    // The next start reads the new file without complaint.
    PreferenceStore reopened(path());
    reopened.open();
    QCOMPARE(reopened.string(u"lang"_s), u"en"_s);
}

void TestPreferenceStore::failedWritesLoseNothing_data()
{
    QTest::addColumn<WriteBlock::Kind>("kind");
    if (geteuid() != 0) // root writes into a read-only folder all the same
        QTest::newRow("read-only folder") << WriteBlock::ReadOnlyFolder;
    QTest::newRow("full disk") << WriteBlock::FileSizeLimit;
    QTest::newRow("folder is a file") << WriteBlock::FolderIsAFile;
}

void TestPreferenceStore::failedWritesLoseNothing()
{
    QFETCH(WriteBlock::Kind, kind);
    PreferenceStore store(path());
    store.open();
    store.setString(u"lang"_s, u"fr"_s);
    store.flush();
    QCOMPARE(store.writeError(), QString());
    const QByteArray before = fileBytes();
    // Attached after the first successful write, so the count below covers the failures alone.
    QSignalSpy writeErrorChanged(&store, &PreferenceStore::writeErrorChanged);

    auto block = std::make_unique<WriteBlock>(kind, QFileInfo(path()).absolutePath());
    store.setStringList(u"queue"_s, {u"a"_s});
    // No flush() here: the deferred write fails on its own while wait() runs the event loop, and
    // the signal reports it.
    QVERIFY(writeErrorChanged.wait());
    QCOMPARE(store.writeError(), block->reason());
    QCOMPARE(store.stringList(u"queue"_s), QStringList{u"a"_s});
    // The next change tries again, and fails for the same reason: nothing new to say.
    store.setStringList(u"queue"_s, {u"a"_s, u"b"_s});
    // Forces the second attempt now, so that the count of 1 below proves a repeated failure with
    // the same reason is not signalled again.
    store.flush();
    QCOMPARE(store.writeError(), block->reason());
    QCOMPARE(writeErrorChanged.count(), 1);
    QCOMPARE(store.stringList(u"queue"_s), QStringList({u"a"_s, u"b"_s}));

    // Writable again: the file is as it was, nothing of the failed writes lies beside it, and
    // the next change takes every change since.
    block.reset();
    QCOMPARE(fileBytes(), before);
    // Hidden entries are listed as well, so a leftover temporary file with a leading dot would be
    // found.
    QCOMPARE(QDir(QFileInfo(path()).absolutePath()).entryList(QDir::Files | QDir::Hidden),
             QStringList{u"preferences.json"_s});
    store.setBoolean(u"weekly_nudge"_s, false);
    // Clearing the error is a change too, so success after a failure emits the signal once more.
    QVERIFY(writeErrorChanged.wait());
    QCOMPARE(store.writeError(), QString());
    QCOMPARE(fileContents(), QJsonObject({{u"lang"_s, u"fr"_s},
                                          {u"queue"_s, QJsonArray{u"a"_s, u"b"_s}},
                                          {u"weekly_nudge"_s, false}}));
}

void TestPreferenceStore::defaultPathIsInConfigFolder()
{
    QCoreApplication::setApplicationName(u"quillmoor"_s);
    // The expected path is built from XDG_CONFIG_HOME, so that variable has to be set when the
    // test runs.
    QCOMPARE(PreferenceStore::defaultPath(),
             qEnvironmentVariable("XDG_CONFIG_HOME") + u"/quillmoor/preferences.json"_s);
}

// Creates a QCoreApplication, so the deferred writes have an event loop without needing a display.
QTEST_GUILESS_MAIN(TestPreferenceStore)
#include "tst_preference_store.moc"
