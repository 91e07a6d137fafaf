#include "platform/hand_over_message.h"
#include "platform/instance_door.h"
#include "platform/launch_request.h"
#include "platform/runtime_folder.h"
#include "platform/single_instance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <future>
#include <pwd.h>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// main's argc and argv for `arguments`.
class MainArguments {
public:
    explicit MainArguments(const QStringList &arguments)
    {
        for (const QString &argument : arguments)
            m_texts.push_back(argument.toLocal8Bit());
        for (QByteArray &text : m_texts)
            m_pointers.push_back(text.data());
        argc = int(m_pointers.size());
    }

    char **argv() { return m_pointers.data(); }
    int argc = 0;

private:
    std::vector<QByteArray> m_texts;
    std::vector<char *> m_pointers;
};

// Whom tests that need another user act as (nobody); only root can.
constexpr uid_t anotherUser = 65534;

// One message as the door reads it: the length, 32-bit big-endian, then the bytes.
QByteArray framed(const QByteArray &body)
{
    QByteArray message(4, '\0');
    qToBigEndian<quint32>(quint32(body.size()), message.data());
    return message + body;
}

QByteArray jsonOf(const QStringList &texts)
{
    return QJsonDocument(QJsonArray::fromStringList(texts)).toJson(QJsonDocument::Compact);
}

// The running instance's side: the door opened where the app opens it, and served.
std::unique_ptr<SingleInstance> openInstance(
    std::chrono::milliseconds patience = SingleInstance::defaultPatience)
{
    InstanceDoor door;
    if (door.open() != InstanceDoor::Opening::opened)
        return nullptr;
    return std::make_unique<SingleInstance>(std::move(door), patience);
}

// A second start handing over. It blocks as the real one does, so it runs on a thread of its
// own while this thread's event loop serves the door.
std::future<InstanceDoor::Delivery> handOverFromElsewhere(const QStringList &arguments)
{
    return std::async(std::launch::async,
                      [arguments] { return InstanceDoor().handOver(arguments, 30s); });
}

bool isReady(const std::future<InstanceDoor::Delivery> &result)
{
    return result.wait_for(0s) == std::future_status::ready;
}

sockaddr_un addressOf(const QString &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    memcpy(address.sun_path, name.constData(), std::min(size_t(name.size()), sizeof address.sun_path - 1));
    return address;
}

// A client of the door on a plain socket, where QLocalSocket would hide what the app did: it
// drops what it had read once its own writes fail.
class PlainClient {
public:
    PlainClient() : m_fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {}
    ~PlainClient()
    {
        if (m_fd >= 0)
            close(m_fd);
    }

    bool connectTo(const QString &path)
    {
        const sockaddr_un address = addressOf(path);
        return ::connect(m_fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    }
    void send(const QByteArray &bytes) { ::send(m_fd, bytes.constData(), bytes.size(), MSG_NOSIGNAL); }
    // Reads what has come, without waiting; true once the app closed the connection.
    bool readUntilClosed()
    {
        char buffer[256];
        for (;;) {
            const ssize_t count = recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (count > 0)
                m_received.append(buffer, count);
            else
                return count == 0 || errno != EAGAIN;
        }
    }
    QByteArray received() const { return m_received; }
    // Whether the app's answer has come, left unread.
    bool hasAnswer() const
    {
        char byte;
        return recv(m_fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 1;
    }
    void closeNow() { close(std::exchange(m_fd, -1)); }

private:
    int m_fd;
    QByteArray m_received;
};

// Sets environment variables for one test and puts them back after it.
class EnvironmentChange {
public:
    ~EnvironmentChange()
    {
        for (const auto &[name, value] : m_saved) {
            if (value)
                qputenv(name.constData(), *value);
            else
                qunsetenv(name.constData());
        }
    }
    void set(const char *name, const QByteArray &value)
    {
        save(name);
        qputenv(name, value);
    }
    void unset(const char *name)
    {
        save(name);
        qunsetenv(name);
    }

private:
    void save(const char *name)
    {
        m_saved.emplace_back(name, qEnvironmentVariableIsSet(name)
                                       ? std::optional(qgetenv(name)) : std::nullopt);
    }
    std::vector<std::pair<QByteArray, std::optional<QByteArray>>> m_saved;
};

mode_t modeOf(const QString &path)
{
    struct stat info {};
    return lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : 0;
}

uid_t ownerOf(const QString &path)
{
    struct stat info {};
    return lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_uid : uid_t(-1);
}

// What a folder can be, for the runtime folder's choice.
enum class Folder { missing, sound, openToOthers, anotherUsers, notAFolder, aLink };

// Makes `path` what `kind` says; false when this user cannot (only root can give a folder away).
bool make(const QString &path, Folder kind)
{
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case Folder::missing:
        return true;
    case Folder::sound:
        return mkdir(name.constData(), 0700) == 0;
    case Folder::openToOthers:
        return mkdir(name.constData(), 0700) == 0 && chmod(name.constData(), 0755) == 0;
    case Folder::anotherUsers:
        return geteuid() == 0 && mkdir(name.constData(), 0700) == 0
               && chown(name.constData(), anotherUser, anotherUser) == 0;
    case Folder::notAFolder: {
        QFile file(path);
        return file.open(QIODevice::WriteOnly);
    }
    case Folder::aLink:
        return mkdir((name + ".target").constData(), 0700) == 0
               && symlink((name + ".target").constData(), name.constData()) == 0;
    }
    return false;
}

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

private slots:
    void handOverDelivers_data();
    void handOverDelivers();
    void noInstance();
    void staleSocketIsReplaced();
    void liveInstanceIsKept();
    void busyInstanceRefuses();
    void doorIsOwnerOnly();
    void runtimeFolder_data();
    void runtimeFolder();
    void noFolderOfOurOwnNoDoor_data();
    void noFolderOfOurOwnNoDoor();
    void obstacleAtTheSocketPath_data();
    void obstacleAtTheSocketPath();
    void goneSocketFileIsMadeAgain_data();
    void goneSocketFileIsMadeAgain();
    void doorFoundAfterTheFoldersChanged_data();
    void doorFoundAfterTheFoldersChanged();
    void otherUsersAreDropped();
    void messageReadInAnyPieces_data();
    void messageReadInAnyPieces();
    void badMessagesAreDropped_data();
    void badMessagesAreDropped();
    void answerComesFirst_data();
    void answerComesFirst();
    void abandonedHandOverIsNotTaken();
    void takenOnlyOnceHeard_data();
    void takenOnlyOnceHeard();
    void stalledClientIsClosed_data();
    void stalledClientIsClosed();
    void connectionsInterleave();
    void launchArguments_data();
    void launchArguments();
    void activationHandedOver_data();
    void activationHandedOver();
    void commandLineLeftToTheApp_data();
    void commandLineLeftToTheApp();

private:
    void verifyServes(SingleInstance &instance);
};

// The door still takes a well-formed hand-over.
void TestSingleInstance::verifyServes(SingleInstance &instance)
{
    QSignalSpy arrived(&instance, &SingleInstance::argumentsArrived);
    auto delivered = handOverFromElsewhere({u"quillmoor"_s, u"https://youtu.be/after"_s});
    QTRY_VERIFY_WITH_TIMEOUT(isReady(delivered), 30000);
    QCOMPARE(delivered.get(), InstanceDoor::Delivery::taken);
    QTRY_COMPARE(arrived.count(), 1);
    QCOMPARE(arrived.first().first().toStringList(),
             (QStringList{u"quillmoor"_s, u"https://youtu.be/after"_s}));
}

void TestSingleInstance::handOverDelivers_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("links") << QStringList{u"quillmoor"_s, u"https://youtu.be/dQw4w9WgXcQ"_s,
                                          u"watch https://vm.tiktok.com/ZMabc123/"_s};
    QTest::newRow("non-ASCII")
        << QStringList{u"quillmoor"_s, u"Regarde ça — https://youtu.be/x 日本語 😀"_s,
                       u"quote \" backslash \\ newline\n"_s};
    QTest::newRow("program name only") << QStringList{u"quillmoor"_s};
    // Once the limit, which a command line over it made the start open a second instance.
    QTest::newRow("far over 64 KiB")
        << QStringList{u"quillmoor"_s, QString(3 * 1024 * 1024, u'a') + u" https://youtu.be/x"_s};
    // Six bytes each in JSON.
    QTest::newRow("control characters") << QStringList{u"quillmoor"_s, QString(512 * 1024, u'\x01')};
}

void TestSingleInstance::handOverDelivers()
{
    QFETCH(QStringList, arguments);
    const auto instance = openInstance();
    QVERIFY(instance);
    QSignalSpy arrived(instance.get(), &SingleInstance::argumentsArrived);

    auto delivered = handOverFromElsewhere(arguments);
    QTRY_VERIFY_WITH_TIMEOUT(isReady(delivered), 30000);
    QCOMPARE(delivered.get(), InstanceDoor::Delivery::taken);
    QTRY_COMPARE(arrived.count(), 1);  // once the receipt has come
    QCOMPARE(arrived.first().first().toStringList(), arguments);
}

void TestSingleInstance::noInstance()
{
    InstanceDoor door;
    QVERIFY(!QFile::exists(door.path()));
    // Says so at once rather than waiting out the time allowed.
    QCOMPARE(door.handOver({u"quillmoor"_s}, 120s), InstanceDoor::Delivery::noInstance);
}

void TestSingleInstance::staleSocketIsReplaced()
{
    // What a crashed instance leaves: a socket file that nobody listens on.
    const QString path = InstanceDoor().path();
    const sockaddr_un address = addressOf(path);
    const int leftOver = socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(leftOver >= 0);
    QCOMPARE(bind(leftOver, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    close(leftOver);
    QVERIFY(QFile::exists(path));
    QCOMPARE(InstanceDoor().handOver({u"quillmoor"_s}, 120s), InstanceDoor::Delivery::noInstance);

    const auto instance = openInstance();
    QVERIFY(instance);
    verifyServes(*instance);
}

void TestSingleInstance::liveInstanceIsKept()
{
    const auto first = openInstance();
    QVERIFY(first);
    QCOMPARE(InstanceDoor().open(), InstanceDoor::Opening::taken);
    verifyServes(*first);
}

// A running instance that does not answer in time (its event loop is busy: here this thread's,
// which does not run while the start waits) is never taken for no instance at all.
void TestSingleInstance::busyInstanceRefuses()
{
    const auto instance = openInstance();
    QVERIFY(instance);
    InstanceDoor later;
    QCOMPARE(later.handOver({u"quillmoor"_s, u"https://youtu.be/x"_s}, 300ms),
             InstanceDoor::Delivery::refused);
    QVERIFY2(later.errorString().contains(u"busy"_s), qPrintable(later.errorString()));
    QCOMPARE(later.open(), InstanceDoor::Opening::taken);
}

void TestSingleInstance::doorIsOwnerOnly()
{
    const auto instance = openInstance();
    QVERIFY(instance);
    const QString folder = QFileInfo(instance->path()).path();
    QCOMPARE(folder, qEnvironmentVariable("XDG_RUNTIME_DIR") + u"/quillmoor"_s);
    QCOMPARE(ownerOf(folder), geteuid());
    QCOMPARE(modeOf(folder) & 07777, mode_t(0700));
    QVERIFY(S_ISSOCK(modeOf(instance->path())));
    QCOMPARE(modeOf(instance->path()) & 07777, mode_t(0600));
}

void TestSingleInstance::runtimeFolder_data()
{
    QTest::addColumn<QString>("variable");  // XDG_RUNTIME_DIR, "%" for the scratch folder; empty: unset
    QTest::addColumn<QString>("made");      // what is made in the scratch folder
    QTest::addColumn<Folder>("kind");       // as what
    QTest::addColumn<bool>("used");         // else the fallback in the temporary folder

    QTest::newRow("the user's own") << u"%/runtime"_s << u"runtime"_s << Folder::sound << true;
    QTest::newRow("none") << QString() << QString() << Folder::missing << false;
    // Made, as Qt's own runtime-folder code would make it later.
    QTest::newRow("missing") << u"%/runtime"_s << QString() << Folder::missing << true;
    QTest::newRow("missing, its parent too") << u"%/gone/runtime"_s << QString() << Folder::missing
                                             << false;
    QTest::newRow("relative") << u"runtime"_s << u"runtime"_s << Folder::sound << false;
    QTest::newRow("open to others") << u"%/runtime"_s << u"runtime"_s << Folder::openToOthers << false;
    QTest::newRow("another user's") << u"%/runtime"_s << u"runtime"_s << Folder::anotherUsers << false;
    QTest::newRow("a file") << u"%/runtime"_s << u"runtime"_s << Folder::notAFolder << false;
    // Qt's own fallback for no runtime directory: with another user's there, the socket went
    // to "/quillmoor.socket".
    QTest::newRow("none, Qt's fallback another user's")
        << QString() << u"runtime-%1"_s.arg(QString::fromLocal8Bit(getpwuid(geteuid())->pw_name))
        << Folder::anotherUsers << false;
}

void TestSingleInstance::runtimeFolder()
{
    QFETCH(QString, variable);
    QFETCH(QString, made);
    QFETCH(Folder, kind);
    QFETCH(bool, used);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    EnvironmentChange environment;
    environment.set("TMPDIR", QFile::encodeName(scratch.path()));
    if (variable.isEmpty())
        environment.unset("XDG_RUNTIME_DIR");
    else
        environment.set("XDG_RUNTIME_DIR", QFile::encodeName(variable.replace(u'%', scratch.path())));
    if (!made.isEmpty() && !make(scratch.filePath(made), kind))
        QSKIP("Only root can give a folder to another user");

    const QString expected = used ? variable + u"/quillmoor"_s
                                  : scratch.filePath(u"quillmoor-%1"_s.arg(geteuid()));
    QCOMPARE(RuntimeFolder().path(), expected);
    QCOMPARE(ownerOf(expected), geteuid());
    QCOMPARE(modeOf(expected) & 07777, mode_t(0700));
    InstanceDoor door;
    QCOMPARE(door.path(), expected + u"/socket"_s);
    QCOMPARE(door.open(), InstanceDoor::Opening::opened);
    SingleInstance instance(std::move(door));
    verifyServes(instance);
}

void TestSingleInstance::noFolderOfOurOwnNoDoor_data()
{
    QTest::addColumn<Folder>("kind");  // of the fallback folder, the runtime directory unset
    QTest::newRow("another user's") << Folder::anotherUsers;
    QTest::newRow("open to others") << Folder::openToOthers;
    QTest::newRow("a file") << Folder::notAFolder;
    QTest::newRow("a link to a folder") << Folder::aLink;
}

// Another user can make the fallback folder first: then there is no door (and a start goes on
// without a single instance, saying why), never one anywhere else.
void TestSingleInstance::noFolderOfOurOwnNoDoor()
{
    QFETCH(Folder, kind);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    EnvironmentChange environment;
    environment.set("TMPDIR", QFile::encodeName(scratch.path()));
    environment.unset("XDG_RUNTIME_DIR");
    const QString fallback = scratch.filePath(u"quillmoor-%1"_s.arg(geteuid()));
    if (!make(fallback, kind))
        QSKIP("Only root can give a folder to another user");

    InstanceDoor door;
    QCOMPARE(door.path(), QString());
    QVERIFY2(door.errorString().contains(fallback), qPrintable(door.errorString()));
    QCOMPARE(door.handOverOrOpen({u"quillmoor"_s}), std::nullopt);
    QVERIFY(!door.isOpen());
    QVERIFY(!QFileInfo::exists(fallback + u"/socket"_s));
    QVERIFY(!QFileInfo::exists(u"/quillmoor.socket"_s));
}

void TestSingleInstance::obstacleAtTheSocketPath_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::newRow("an empty folder") << u"folder"_s;  // listen failed with EISDIR
    QTest::newRow("a folder with files") << u"folder with files"_s;
    QTest::newRow("a file") << u"file"_s;
}

// Whatever is at the socket path is moved aside, kept, and the door opens.
void TestSingleInstance::obstacleAtTheSocketPath()
{
    QFETCH(QString, obstacle);
    const QString path = InstanceDoor().path();
    if (obstacle.startsWith(u"folder"_s)) {
        QVERIFY(QDir().mkpath(path));
        if (obstacle.endsWith(u"files"_s))
            QVERIFY(QFile(path + u"/kept"_s).open(QIODevice::WriteOnly));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }

    const auto instance = openInstance();
    QVERIFY(instance);
    verifyServes(*instance);
    const QFileInfoList aside = QFileInfo(path).dir().entryInfoList(
        {QFileInfo(path).fileName() + u".in-the-way-*"_s}, QDir::AllEntries);
    QCOMPARE(aside.size(), 1);
    QCOMPARE(aside.first().isDir(), obstacle.startsWith(u"folder"_s));
    QDir(aside.first().filePath()).removeRecursively();
    QFile::remove(aside.first().filePath());
}

void TestSingleInstance::goneSocketFileIsMadeAgain_data()
{
    QTest::addColumn<bool>("wholeFolder");
    QTest::newRow("socket file removed") << false;
    QTest::newRow("runtime folder removed") << true;
}

// What happened to the door when the app ran out of descriptors: its socket file was gone, and
// every later start became a second instance.
void TestSingleInstance::goneSocketFileIsMadeAgain()
{
    QFETCH(bool, wholeFolder);
    const auto instance = openInstance();
    QVERIFY(instance);
    const QFileInfo socketFile(instance->path());
    if (wholeFolder)
        QVERIFY(QDir(socketFile.path()).removeRecursively());
    else
        QVERIFY(QFile::remove(socketFile.filePath()));

    QTRY_VERIFY(S_ISSOCK(modeOf(socketFile.filePath())));
    verifyServes(*instance);
}

void TestSingleInstance::doorFoundAfterTheFoldersChanged_data()
{
    QTest::addColumn<bool>("runtimeAtFirst");  // whether the runtime directory is there at first
    // Its parent missing, the runtime directory cannot be made: the first start takes the
    // temporary folder. Then it appears (logind, or Qt's code in a process of the user's).
    QTest::newRow("runtime directory made after the first start") << false;
    // The first start took it; then it goes, for good (logind after the last session).
    QTest::newRow("runtime directory removed while it runs") << true;
}

// Whatever becomes of the runtime directory after the first start chose its door, a later start
// finds that instance, and never becomes a second one.
void TestSingleInstance::doorFoundAfterTheFoldersChanged()
{
    QFETCH(bool, runtimeAtFirst);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    EnvironmentChange environment;
    environment.set("TMPDIR", QFile::encodeName(scratch.path()));
    const QString parent = scratch.filePath(u"session"_s);
    const QString runtime = parent + u"/runtime"_s;
    environment.set("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    const auto makeRuntime = [&] {
        return QDir().mkpath(runtime) && chmod(QFile::encodeName(runtime).constData(), 0700) == 0;
    };
    if (runtimeAtFirst)
        QVERIFY(makeRuntime());

    const auto instance = openInstance();
    QVERIFY(instance);
    QCOMPARE(instance->path().startsWith(runtime), runtimeAtFirst);
    if (runtimeAtFirst)
        QVERIFY(QDir(parent).removeRecursively());
    else
        QVERIFY(makeRuntime());

    QSignalSpy arrived(instance.get(), &SingleInstance::argumentsArrived);
    const QStringList arguments{u"quillmoor"_s, u"https://youtu.be/later"_s};
    auto status = std::async(std::launch::async,
                             [arguments] { return InstanceDoor().handOverOrOpen(arguments); });
    QTRY_VERIFY_WITH_TIMEOUT(status.wait_for(0s) == std::future_status::ready, 30000);
    QCOMPARE(status.get(), std::optional(0));
    QTRY_COMPARE(arrived.count(), 1);
    QCOMPARE(arrived.first().first().toStringList(), arguments);
}

// A connection is taken only from this user: others could reach the socket were its folder
// open, or through a descriptor passed on.
void TestSingleInstance::otherUsersAreDropped()
{
    if (geteuid() != 0)
        QSKIP("Only root can connect as another user");
    const auto instance = openInstance();
    QVERIFY(instance);
    QSignalSpy arrived(instance.get(), &SingleInstance::argumentsArrived);
    const sockaddr_un address = addressOf(instance->path());
    const QByteArray message = HandOverMessage::encode({u"quillmoor"_s, u"https://youtu.be/x"_s});

    // The child connects as another user but keeps root's access to files (its file-system
    // user id), so that nothing but the app's check of the peer stands in its way. Between
    // fork and _exit, system calls only.
    const pid_t child = fork();
    if (child == 0) {
        if (setresuid(anotherUser, anotherUser, 0) != 0)
            _exit(2);
        setfsuid(0);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
            _exit(3);
        ::send(fd, message.constData(), message.size(), MSG_NOSIGNAL);
        char answer = 0;
        _exit(recv(fd, &answer, 1, 0) == 1 ? 1 : 0); // 0: dropped (closed, or reset) unanswered
    }
    QVERIFY(child > 0);
    int status = 0;
    bool ended = false;
    QTRY_VERIFY_WITH_TIMEOUT(ended = ended || waitpid(child, &status, WNOHANG) == child, 20000);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(arrived.count(), 0);
    verifyServes(*instance);
}

void TestSingleInstance::messageReadInAnyPieces_data()
{
    QTest::addColumn<qsizetype>("piece");  // bytes given at a time; 0: all in one call
    QTest::newRow("all at once") << qsizetype(0);
    QTest::newRow("byte by byte") << qsizetype(1);
    QTest::newRow("in threes") << qsizetype(3);
    QTest::newRow("header and more") << qsizetype(7);
}

// The message takes what it needs of what it is given, whatever the pieces, and never more.
void TestSingleInstance::messageReadInAnyPieces()
{
    QFETCH(qsizetype, piece);
    const QStringList texts{u"quillmoor"_s, u"--queue"_s, u"https://youtu.be/x ça"_s};
    const QByteArray message = HandOverMessage::encode(texts);
    const QByteArray received = message + "after";

    HandOverMessage read;
    qsizetype used = piece == 0 ? read.read(received) : 0;
    while (piece > 0 && read.wanted() > 0 && used < received.size()) {
        const QByteArrayView rest = QByteArrayView(received).sliced(used);
        used += read.read(rest.first(std::min(piece, rest.size())));
    }
    QCOMPARE(used, message.size());
    QCOMPARE(read.state(), HandOverMessage::State::complete);
    QCOMPARE(read.texts(), texts);
}

void TestSingleInstance::badMessagesAreDropped_data()
{
    QTest::addColumn<QByteArray>("message");
    QByteArray tooLong(4, '\0');
    qToBigEndian<quint32>(quint32(HandOverMessage::maxLength + 1), tooLong.data());
    QTest::newRow("length one byte over the limit") << tooLong;
    QTest::newRow("length beyond any limit") << QByteArray("\xff\xff\xff\xff[]", 6);
    QTest::newRow("not JSON") << framed("https://youtu.be/x");
    QTest::newRow("empty") << framed({});
    QTest::newRow("JSON object") << framed(R"({"texts":["https://youtu.be/x"]})");
    QTest::newRow("list holding a number") << framed(R"(["https://youtu.be/x",3])");
    QTest::newRow("list holding a list") << framed(R"([["https://youtu.be/x"]])");
}

void TestSingleInstance::badMessagesAreDropped()
{
    QFETCH(QByteArray, message);
    const auto instance = openInstance();
    QVERIFY(instance);
    QSignalSpy arrived(instance.get(), &SingleInstance::argumentsArrived);

    QLocalSocket client;
    client.connectToServer(instance->path());
    QVERIFY(client.waitForConnected(10000));
    client.write(message);
    QTRY_COMPARE(client.state(), QLocalSocket::UnconnectedState);
    QCOMPARE(client.readAll(), QByteArray());
    QCOMPARE(arrived.count(), 0);

    verifyServes(*instance);
}

void TestSingleInstance::answerComesFirst_data()
{
    QTest::addColumn<bool>("afterAnswer");  // the bytes follow once the answer has come
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("the receipt") << true << HandOverMessage::receipt.toByteArray();
    QTest::newRow("a second message after the answer")
        << true << HandOverMessage::encode({u"quillmoor"_s, u"https://youtu.be/second"_s});
    QTest::newRow("bytes right behind it") << false << QByteArray("trailing");
}

// Once a message is complete, the app says so before anything else: bytes after it never turn
// the answer into "failed", as a stray byte did when it arrived before the queued "ok" went
// out. The first of them is the receipt; the rest are never read.
void TestSingleInstance::answerComesFirst()
{
    QFETCH(bool, afterAnswer);
    QFETCH(QByteArray, after);
    const auto instance = openInstance();
    QVERIFY(instance);
    QSignalSpy arrived(instance.get(), &SingleInstance::argumentsArrived);
    const QStringList arguments{u"quillmoor"_s, u"https://youtu.be/first"_s};

    PlainClient client;
    QVERIFY(client.connectTo(instance->path()));
    if (afterAnswer) {
        client.send(HandOverMessage::encode(arguments));
        QTRY_VERIFY(client.hasAnswer());
        client.send(after);
    } else {
        client.send(HandOverMessage::encode(arguments) + after);
    }
    QTRY_VERIFY(client.readUntilClosed());
    QCOMPARE(client.received(), HandOverMessage::acknowledgement.toByteArray());
    QCOMPARE(arrived.count(), 1);
    QCOMPARE(arrived.first().first().toStringList(), arguments);
}

// A start that gave up waiting (the app was busy) has told its user it failed: the app does not
// act on its command line later.
void TestSingleInstance::abandonedHandOverIsNotTaken()
{
    const auto instance = openInstance();
    QVERIFY(instance);
    {
        PlainClient client;
        QVERIFY(client.connectTo(instance->path()));
        client.send(HandOverMessage::encode({u"quillmoor"_s, u"https://youtu.be/abandoned"_s}));
    }
    // Taken after the abandoned one, which would arrive first.
    verifyServes(*instance);
}

enum class Ending { receipt, closedAfterReading, closedUnread, silent };

void TestSingleInstance::takenOnlyOnceHeard_data()
{
    QTest::addColumn<bool>("older");     // a sender from before the receipt
    QTest::addColumn<Ending>("ending");  // what it does once the answer has come
    QTest::addColumn<bool>("taken");

    QTest::newRow("receipt") << false << Ending::receipt << true;
    // Gave up waiting just as the answer came, and said it failed: the app took it anyway.
    QTest::newRow("gave up, closed with the answer unread")
        << false << Ending::closedUnread << false;
    QTest::newRow("gave up, connection still open") << false << Ending::silent << false;
    QTest::newRow("read the answer, closed without the receipt")
        << false << Ending::closedAfterReading << false;
    QTest::newRow("older sender, closed after the answer")
        << true << Ending::closedAfterReading << true;
}

// The app takes a command line only once its sender has heard "ok": a sender that gave up
// waiting first has told its user it failed.
void TestSingleInstance::takenOnlyOnceHeard()
{
    QFETCH(bool, older);
    QFETCH(Ending, ending);
    QFETCH(bool, taken);
    const auto instance = openInstance(300ms);
    QVERIFY(instance);
    QSignalSpy arrived(instance.get(), &SingleInstance::argumentsArrived);
    const QStringList arguments{u"quillmoor"_s, u"https://youtu.be/first"_s};

    PlainClient client;
    QVERIFY(client.connectTo(instance->path()));
    client.send(older ? framed(jsonOf(arguments)) : HandOverMessage::encode(arguments));
    QTRY_VERIFY(client.hasAnswer());
    if (ending == Ending::receipt || ending == Ending::closedAfterReading)
        QVERIFY(!client.readUntilClosed());
    if (ending == Ending::receipt)
        client.send(HandOverMessage::receipt.toByteArray());
    if (ending == Ending::silent)
        QTRY_VERIFY_WITH_TIMEOUT(client.readUntilClosed(), 20000);  // dropped past the patience
    client.closeNow();

    if (taken) {
        QTRY_COMPARE(arrived.count(), 1);
        QCOMPARE(arrived.first().first().toStringList(), arguments);
    }
    verifyServes(*instance);
    QCOMPARE(arrived.count(), taken ? 2 : 1);
}

void TestSingleInstance::stalledClientIsClosed_data()
{
    QTest::addColumn<QByteArray>("sent");
    const QByteArray whole = framed(jsonOf({u"https://youtu.be/x"_s}));
    QTest::newRow("nothing") << QByteArray();
    QTest::newRow("part of the length") << whole.first(2);
    QTest::newRow("half a message") << whole.first(whole.size() / 2);
}

void TestSingleInstance::stalledClientIsClosed()
{
    QFETCH(QByteArray, sent);
    const auto instance = openInstance(200ms);
    QVERIFY(instance);
    QSignalSpy arrived(instance.get(), &SingleInstance::argumentsArrived);

    QLocalSocket client;
    client.connectToServer(instance->path());
    QVERIFY(client.waitForConnected(10000));
    client.write(sent);
    QTRY_COMPARE_WITH_TIMEOUT(client.state(), QLocalSocket::UnconnectedState, 20000);
    QCOMPARE(arrived.count(), 0);
}

void TestSingleInstance::connectionsInterleave()
{
    const auto instance = openInstance();
    QVERIFY(instance);
    QSignalSpy arrived(instance.get(), &SingleInstance::argumentsArrived);

    std::vector<std::unique_ptr<QLocalSocket>> clients;
    QList<QByteArray> messages;
    QList<QStringList> expected;
    for (int i = 0; i < 8; ++i) {
        expected.append({u"quillmoor"_s, u"https://youtu.be/client%1"_s.arg(i)});
        messages.append(HandOverMessage::encode(expected.last()));
        clients.push_back(std::make_unique<QLocalSocket>());
        clients.back()->connectToServer(instance->path());
        QVERIFY(clients.back()->waitForConnected(10000));
    }
    // Every message in two pieces, the second pieces in the reverse order.
    for (int i = 0; i < 8; ++i) {
        clients[i]->write(messages[i].first(3 + i));
        clients[i]->flush();
    }
    QCoreApplication::processEvents();
    for (int i = 7; i >= 0; --i) {
        clients[i]->write(messages[i].sliced(3 + i));
        clients[i]->flush();
    }

    for (const auto &client : clients) {
        QTRY_COMPARE(client->bytesAvailable(), HandOverMessage::acknowledgement.size());
        client->write(HandOverMessage::receipt.data(), HandOverMessage::receipt.size());
    }

    QTRY_COMPARE(arrived.count(), 8);
    QList<QStringList> received;
    for (const QList<QVariant> &signal : std::as_const(arrived))
        received.append(signal.first().toStringList());
    std::sort(received.begin(), received.end());
    QCOMPARE(received, expected);
    for (const auto &client : clients) {
        QTRY_COMPARE(client->state(), QLocalSocket::UnconnectedState);
        QCOMPARE(client->readAll(), QByteArray("ok"));
    }
}

void TestSingleInstance::launchArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("screen");

    const QString link = u"https://youtu.be/dQw4w9WgXcQ"_s;
    QTest::newRow("nothing") << QStringList{u"quillmoor"_s} << QStringList() << QString();
    QTest::newRow("links and text")
        << QStringList{u"quillmoor"_s, link, u"watch https://vm.tiktok.com/ZMabc123/ now"_s}
        << QStringList{link, u"watch https://vm.tiktok.com/ZMabc123/ now"_s} << QString();
    QTest::newRow("--paste") << QStringList{u"quillmoor"_s, u"--paste"_s} << QStringList()
                             << u"/paste"_s;
    QTest::newRow("--queue and a link") << QStringList{u"quillmoor"_s, u"--queue"_s, link}
                                        << QStringList{link} << u"/queue"_s;
    QTest::newRow("both, queue last")
        << QStringList{u"quillmoor"_s, u"--paste"_s, u"--queue"_s} << QStringList() << u"/queue"_s;
    QTest::newRow("both, paste last")
        << QStringList{u"quillmoor"_s, u"--queue"_s, u"--paste"_s} << QStringList() << u"/paste"_s;
    QTest::newRow("unknown options dropped")
        << QStringList{u"quillmoor"_s, u"--fullscreen"_s, link, u"--speed=2"_s, u"-z"_s, u"--paste"_s}
        << QStringList{link} << u"/paste"_s;
    QTest::newRow("help and version handed over do nothing")
        << QStringList{u"quillmoor"_s, u"--help"_s, u"--version"_s, link}
        << QStringList{link} << QString();
    QTest::newRow("options as text after --")
        << QStringList{u"quillmoor"_s, u"--"_s, u"--paste"_s} << QStringList{u"--paste"_s}
        << QString();
}

void TestSingleInstance::launchArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, texts);
    QFETCH(QString, screen);

    const LaunchRequest request = parseLaunchArguments(arguments);

    QCOMPARE(request.texts, texts);
    QCOMPARE(request.screen, screen);
}

void TestSingleInstance::commandLineLeftToTheApp_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("read");  // else left to the application object

    const QString link = u"https://youtu.be/dQw4w9WgXcQ"_s;
    QTest::newRow("a link") << QStringList{u"quillmoor"_s, link} << true;
    QTest::newRow("--queue") << QStringList{u"quillmoor"_s, u"--queue"_s} << true;
    QTest::newRow("a GUI application's option")
        << QStringList{u"quillmoor"_s, u"-platform"_s, u"xcb"_s, link} << false;
    QTest::newRow("an unknown option") << QStringList{u"quillmoor"_s, u"--bogus"_s} << false;
}

void TestSingleInstance::commandLineLeftToTheApp()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, read);
    MainArguments main(arguments);

    const std::optional<LaunchRequest> request =
        readCommandLine(main.argc, main.argv(), [] { return QString(); });

    QCOMPARE(request.has_value(), read);
    if (read)
        QCOMPARE(*request, parseLaunchArguments(arguments));
}

void TestSingleInstance::activationHandedOver_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("xdgToken");
    QTest::addColumn<QString>("startupId");

    const QString link = u"https://youtu.be/dQw4w9WgXcQ"_s;
    const QString id = u"openbox-1234-host-quillmoor-0_TIME5678"_s;
    QTest::newRow("none") << QStringList{u"quillmoor"_s, link} << QString() << QString();
    QTest::newRow("Wayland") << QStringList{u"quillmoor"_s, link} << u"wl-token-1"_s << QString();
    QTest::newRow("X11") << QStringList{u"quillmoor"_s, u"--paste"_s} << QString() << id;
    QTest::newRow("both, before texts after --")
        << QStringList{u"quillmoor"_s, u"--"_s, u"--queue"_s, link} << u"wl token"_s << id;
}

// A later start hands its activation token and startup id over with its command line, which
// reads as before.
void TestSingleInstance::activationHandedOver()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, xdgToken);
    QFETCH(QString, startupId);
    const auto setOrUnset = [](const char *name, const QString &value) {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value.toLocal8Bit());
    };
    setOrUnset("XDG_ACTIVATION_TOKEN", xdgToken);
    setOrUnset("DESKTOP_STARTUP_ID", startupId);
    MainArguments main(arguments);

    const QStringList handedOver = handOverArguments(main.argc, main.argv());
    qunsetenv("XDG_ACTIVATION_TOKEN");
    qunsetenv("DESKTOP_STARTUP_ID");

    const LaunchRequest request = parseLaunchArguments(handedOver);
    const LaunchRequest plain = parseLaunchArguments(arguments);
    QCOMPARE(request.texts, plain.texts);
    QCOMPARE(request.screen, plain.screen);
    QCOMPARE(request.activation, (ActivationToken{xdgToken, startupId}));
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
