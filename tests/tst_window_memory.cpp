/*
 * Drives WindowMemory with real windows and compares the geometry they take with the JSON
 * placement file it reads and writes. Tests either seed that file first or let one WindowMemory
 * write it, then hand the same path to a second one with a new window, which stands for the next
 * start. The inner blocks end the first pair before the second begins. Window managers and the
 * file writes answer late, so results are polled and exposure is awaited before a window is moved.
 */
#include "platform/window_memory.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The main window comes back as it was left, on a real display under a window manager.
class TestWindowMemory : public QObject {
    Q_OBJECT

private slots:
    void init();
    void firstStartFitsThePrimaryScreen_data();
    void firstStartFitsThePrimaryScreen();
    void sizeAndPlaceComeBack();
    void maximisedComesBack();
    void aPlaceNoScreenShowsIsCentred();
    void pictureInPicturePlaceIsKeptApart();

private:
    // Only names the file: the folders under the temporary directory do not exist until store() or
    // the memory under test makes them.
    QString path() const { return m_dir->filePath(u"state/quillmoor/window.json"_s); }
    void store(const QJsonObject &placement);
    QJsonObject stored() const;
    static QRect primary() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

// Runs before each test and each data row. Replacing the pointer deletes the previous directory,
// so no placement leaks from one case into the next.
void TestWindowMemory::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestWindowMemory::store(const QJsonObject &placement)
{
    QDir().mkpath(QFileInfo(path()).path());
    QFile file(path());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(placement).toJson());
}

// A missing or unparsable file gives an empty object, whose values read as 0 or false, so callers
// can poll until the first write arrives.
QJsonObject TestWindowMemory::stored() const
{
    QFile file(path());
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object()
                                          : QJsonObject();
}

void TestWindowMemory::firstStartFitsThePrimaryScreen_data()
{
    QTest::addColumn<QByteArray>("file");  // empty: none
    QTest::newRow("no file") << QByteArray();
    QTest::newRow("unreadable") << QByteArray("{\"x\": 10, \"y\":");
    // Only x has the wrong type, yet the valid 800 by 600 must be ignored too.
    QTest::newRow("wrong types") << QByteArray(R"({"x":"10","y":10,"width":800,"height":600})");
    QTest::newRow("no size") << QByteArray(R"({"x":10,"y":10,"width":0,"height":-5})");
}

void TestWindowMemory::firstStartFitsThePrimaryScreen()
{
    QFETCH(QByteArray, file);
    if (!file.isEmpty()) {
        QDir().mkpath(QFileInfo(path()).path());
        QFile stored(path());
        QVERIFY(stored.open(QIODevice::WriteOnly));
        stored.write(file);
    }
    WindowMemory memory(path());
    QWindow window;
    memory.restoreAndShow(&window);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Each side is capped on its own: an available area of 1920 by 1080 allows at most 1728 by
    // 972.
    QCOMPARE(window.size(), WindowMemory::firstSize.boundedTo(primary().size() * 9 / 10));
    QVERIFY(primary().contains(window.geometry()));
    // Centres are whole pixels, so odd and even widths can differ by one.
    QVERIFY(qAbs(window.geometry().center().x() - primary().center().x()) <= 1);
}

void TestWindowMemory::sizeAndPlaceComeBack()
{
    const QRect moved(200, 150, 700, 500);
    {
        WindowMemory memory(path());
        QWindow window;
        memory.restoreAndShow(&window);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.setGeometry(moved);
        QTRY_COMPARE(window.geometry(), moved);
        QTRY_COMPARE(stored().value(u"width"_s).toInt(), 700);  // written soon, atomically
    }
    WindowMemory memory(path());
    QWindow window;
    memory.restoreAndShow(&window);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(window.geometry(), moved);
    QCOMPARE(window.visibility(), QWindow::Windowed);
}

// While the window is the picture-in-picture player, its place is that player's, kept beside
// the window's own, which stays as it was.
void TestWindowMemory::pictureInPicturePlaceIsKeptApart()
{
    const QRect normal(200, 150, 700, 500);
    const QRect mini(900, 600, 480, 270);
    {
        WindowMemory memory(path());
        QWindow window;
        memory.restoreAndShow(&window);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.setGeometry(normal);
        // The normal place must be in the file before the mode changes, or the later check of 700
        // would prove nothing.
        QTRY_COMPARE(stored().value(u"width"_s).toInt(), 700);
        memory.setPictureInPicture(true);
        window.setGeometry(mini);
        QTRY_COMPARE(stored().value(u"pip"_s).toObject().value(u"width"_s).toInt(), 480);
        QCOMPARE(memory.pictureInPicturePlace(), std::optional(mini));
        memory.setPictureInPicture(false);
    }
    // The window was still at the mini geometry when the block ended, so this shows that leaving
    // the mode did not store 480 as its own width.
    QCOMPARE(stored().value(u"width"_s).toInt(), 700);
    WindowMemory memory(path());
    QWindow window;
    memory.restoreAndShow(&window);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(window.geometry(), normal);
    QCOMPARE(memory.pictureInPicturePlace(), std::optional(mini));
}

void TestWindowMemory::maximisedComesBack()
{
    const QRect normal(100, 120, 640, 480);
    // There is no maximized key here, so the true awaited below can only come from the memory's
    // own write.
    store({{u"x"_s, 100}, {u"y"_s, 120}, {u"width"_s, 640}, {u"height"_s, 480}});
    {
        WindowMemory memory(path());
        QWindow window;
        memory.restoreAndShow(&window);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.showMaximized();
        QTRY_COMPARE(stored().value(u"maximized"_s).toBool(), true);
        // The size it goes back to when no longer maximised stays what it was.
        QCOMPARE(stored().value(u"width"_s).toInt(), 640);
    }
    WindowMemory memory(path());
    QWindow window;
    memory.restoreAndShow(&window);
    QTRY_COMPARE(window.visibility(), QWindow::Maximized);
    window.showNormal();
    QTRY_COMPARE(window.geometry().size(), normal.size());
}

void TestWindowMemory::aPlaceNoScreenShowsIsCentred()
{
    // The size is usable and only the position is off screen, so 640 by 480 must survive while the
    // place is replaced.
    store({{u"x"_s, 50000}, {u"y"_s, 40000}, {u"width"_s, 640}, {u"height"_s, 480}});
    WindowMemory memory(path());
    QWindow window;
    memory.restoreAndShow(&window);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.size(), QSize(640, 480));
    QVERIFY(primary().contains(window.geometry()));
    QVERIFY(qAbs(window.geometry().center().y() - primary().center().y()) <= 1);
}

// QWindow and QScreen need a GUI application, which the guiless main does not create.
QTEST_MAIN(TestWindowMemory)
#include "tst_window_memory.moc"
