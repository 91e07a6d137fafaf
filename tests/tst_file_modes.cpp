#include "core/private_files.h"
#include "links/details_cache.h"
#include "links/thumbnail_file.h"
#include "platform/preference_store.h"
#include "platform/weekly_schedule.h"
#include "platform/window_memory.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QWindow>
#include <functional>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// A file's or a folder's mode, links not followed; -1 when there is none.
int modeOf(const QString &path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

void setMode(const QString &path, int mode)
{
    QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0);
}

QString octal(int mode)
{
    return u"%1"_s.arg(mode, 4, 8, QChar(u'0'));
}

// What of `folder` (the folder included) is not private: "<path> <mode>" of every folder that
// is not 0700 and every file that is not 0600.
QStringList loose(const QString &folder)
{
    QStringList found;
    const auto check = [&found](const QString &path, bool isFolder) {
        if (const int mode = modeOf(path); mode != (isFolder ? 0700 : 0600))
            found.append(path + u' ' + octal(mode));
    };
    check(folder, true);
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        check(path, it.fileInfo().isDir());
    }
    return found;
}

QByteArray png()
{
    QImage image(64, 36, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The umask of the process while it lives, then the one before.
class Umask {
public:
    explicit Umask(mode_t mask) : m_before(::umask(mask)) {}
    ~Umask() { ::umask(m_before); }

private:
    mode_t m_before;
};

// One of the app's writers: in the app folder `folder`, under `home`, it writes what it
// keeps and gives the path of what it wrote.
struct Writer {
    QString folder;    // the app's folder, from home
    QString file;      // the file it writes, from home
    QByteArray earlier; // what an earlier version left in that file
    std::function<QString(const QString &home)> write;
    bool needsEarlier = false;  // it writes only over what an earlier version left
};

const QString link = u"https://www.youtube.com/watch?v=aqz-KE-bpKQ"_s;

QList<std::pair<const char *, Writer>> writers()
{
    return {
        {"preferences", {u"config/quillmoor"_s, u"config/quillmoor/preferences.json"_s, "{}",
                         [](const QString &home) {
                             const QString path = home + u"/config/quillmoor/preferences.json"_s;
                             PreferenceStore store(path);
                             store.open();
                             store.setStringList(u"recent"_s, {link});
                             store.flush();
                             return path;
                         }}},
        {"unreadable preferences kept aside",
         {u"config/quillmoor"_s, u"config/quillmoor/preferences.json"_s, "{\"recent\": [\"ht",
          [](const QString &home) {
              const QString path = home + u"/config/quillmoor/preferences.json"_s;
              QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"could not be read"_s));
              PreferenceStore store(path);
              store.open();
              // The app starts from defaults, and writes them.
              store.setString(u"lang"_s, u"en"_s);
              store.flush();
              const QStringList aside = QDir(QFileInfo(path).path())
                                            .entryList({u"preferences.json.unreadable-*"_s});
              return aside.size() == 1 ? QFileInfo(path).path() + u'/' + aside.first() : QString();
          },
          true}},
        {"window memory", {u"state/quillmoor"_s, u"state/quillmoor/window.json"_s, "{}",
                           [](const QString &home) {
                               const QString path = home + u"/state/quillmoor/window.json"_s;
                               QWindow window;
                               WindowMemory memory(path);
                               memory.restoreAndShow(&window);
                               window.setGeometry(QRect(40, 30, 700, 500));
                               // Kept shortly after the change.
                               const bool kept = QTest::qWaitFor([&] {
                                   QFile file(path);
                                   return file.open(QIODevice::ReadOnly)
                                          && file.readAll().contains("700");
                               });
                               return kept ? path : QString();
                           }}},
        {"reminder", {u"data/quillmoor"_s, u"data/quillmoor/weekly-reminder.json"_s, "{}",
                      [](const QString &home) {
                          const QString path = home + u"/data/quillmoor/weekly-reminder.json"_s;
                          const QDateTime now(QDate(2026, 3, 4), QTime(12, 0), QTimeZone::utc());
                          WeeklySchedule schedule(path, [now] { return now; });
                          schedule.start(now.addDays(4), u"Share links"_s, u"Sundays"_s);
                          return path;
                      }}},
        {"details", {u"cache/quillmoor"_s, u"cache/quillmoor/details.json"_s, "{}",
                     [](const QString &home) {
                         DetailsCache cache(home + u"/cache/quillmoor"_s);
                         if (!cache.save({{link, {u"A title"_s, u"An author"_s, {}}}}))
                             return QString();
                         return home + u"/cache/quillmoor/details.json"_s;
                     }}},
        {"picture", {u"cache/quillmoor/pictures"_s,
                     DetailsCache(u"cache/quillmoor"_s).picturePath(link), png(),
                     [](const QString &home) {
                         const QString path = DetailsCache(home + u"/cache/quillmoor"_s).picturePath(link);
                         return writeThumbnail(png(), QSize(128, 72), path) ? path : QString();
                     }}},
    };
}

} // namespace

Q_DECLARE_METATYPE(Writer)

// What the app keeps holds what the user watched: only the user may read it, whatever the
// umask and whatever modes an earlier version left.
class TestFileModes : public QObject {
    Q_OBJECT

private slots:
    void writersKeepFilesPrivate_data();
    void writersKeepFilesPrivate();
    void anEarlierVersionsTreeIsTightened();
    void tighteningLeavesTheUsersOwnRights();
};

void TestFileModes::writersKeepFilesPrivate_data()
{
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<int>("umask");
    QTest::addColumn<bool>("earlier");  // an earlier version's 0755 folders and 0644 file
    for (const auto &[name, writer] : writers()) {
        if (!writer.needsEarlier) {
            QTest::addRow("%s, umask 000", name) << writer << 0 << false;
            QTest::addRow("%s, umask 022", name) << writer << 022 << false;
        }
        QTest::addRow("%s, earlier 0755 folder and 0644 file", name) << writer << 022 << true;
        QTest::addRow("%s, earlier folder, umask 000", name) << writer << 0 << true;
    }
}

void TestFileModes::writersKeepFilesPrivate()
{
    QFETCH(Writer, writer);
    QFETCH(int, umask);
    QFETCH(bool, earlier);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A home and base folders others may enter, as useradd and a first login make them.
    const QString home = dir.path();
    const QString base = home + u'/' + writer.folder.section(u'/', 0, 0);
    QVERIFY(QDir().mkpath(base));
    setMode(home, 0755);
    setMode(base, 0755);
    if (earlier) {
        const QString file = home + u'/' + writer.file;
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        for (QString folder = QFileInfo(file).path(); folder != base; folder = QFileInfo(folder).path())
            setMode(folder, 0755);
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(writer.earlier);
        old.close();
        setMode(file, 0644);
    }

    const QString written = [&] {
        const Umask mask{mode_t(umask)};
        return writer.write(home);
    }();
    QVERIFY(!written.isEmpty());
    QCOMPARE(octal(modeOf(written)), u"0600"_s);
    QCOMPARE(octal(modeOf(QFileInfo(written).path())), u"0700"_s);
    QCOMPARE(loose(home + u'/' + writer.folder), QStringList());
    // The folders it is in are as the user made them.
    QCOMPARE(octal(modeOf(base)), u"0755"_s);
    QCOMPARE(octal(modeOf(home)), u"0755"_s);
}

void TestFileModes::anEarlierVersionsTreeIsTightened()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(u"cache/quillmoor"_s);
    QVERIFY(QDir().mkpath(folder + u"/pictures"_s));
    const QString outside = dir.filePath(u"elsewhere.png"_s);
    for (const QString &path : {folder + u"/details.json"_s, folder + u"/pictures/a.png"_s, outside}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        setMode(path, 0644);
    }
    QVERIFY(QFile::link(outside, folder + u"/pictures/link.png"_s));
    setMode(dir.filePath(u"cache"_s), 0755);
    setMode(folder, 0755);
    setMode(folder + u"/pictures"_s, 0775);

    QCOMPARE(makePrivateTree(folder), QString());
    QCOMPARE(octal(modeOf(folder)), u"0700"_s);
    QCOMPARE(octal(modeOf(folder + u"/pictures"_s)), u"0700"_s);
    QCOMPARE(octal(modeOf(folder + u"/details.json"_s)), u"0600"_s);
    QCOMPARE(octal(modeOf(folder + u"/pictures/a.png"_s)), u"0600"_s);
    // A link is not followed out of the folder, and the folder it is in keeps its mode.
    QCOMPARE(octal(modeOf(outside)), u"0644"_s);
    QCOMPARE(octal(modeOf(dir.filePath(u"cache"_s))), u"0755"_s);

    // A missing one is made private, and so are the missing folders above it.
    const QString missing = dir.filePath(u"state/quillmoor"_s);
    QCOMPARE(makePrivateTree(missing), QString());
    QCOMPARE(octal(modeOf(missing)), u"0700"_s);
    QCOMPARE(octal(modeOf(dir.filePath(u"state"_s))), u"0700"_s);

    // A file where the folder should be is left as it is.
    const QString file = dir.filePath(u"data"_s);
    {
        QFile taken(file);
        QVERIFY(taken.open(QIODevice::WriteOnly));
    }
    setMode(file, 0644);
    QVERIFY(!makePrivateTree(file).isEmpty());
    QCOMPARE(octal(modeOf(file)), u"0644"_s);
}

void TestFileModes::tighteningLeavesTheUsersOwnRights()
{
    // A folder the user made read-only stays read-only: only others lose their access.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(u"config/quillmoor"_s);
    QVERIFY(QDir().mkpath(folder));
    setMode(folder, 0555);
    QCOMPARE(makePrivateFolder(folder), QString());
    QCOMPARE(octal(modeOf(folder)), u"0500"_s);
    setMode(folder, 0700);
}

QTEST_MAIN(TestFileModes)
#include "tst_file_modes.moc"
