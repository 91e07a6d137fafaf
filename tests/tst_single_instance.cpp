#include "shell/launch_request.h"
#include "platform/single_instance.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTest>
#include <QtEndian>
#include <future>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
#endif

using namespace std::chrono_literals;

namespace {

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

// A second start handing over. It blocks as the real one does, so it runs on a thread of its
// own while this thread's event loop serves the door.
std::future<bool> handOverFromElsewhere(const QStringList &arguments)
{
    return std::async(std::launch::async,
                      [arguments] { return SingleInstance().handOver(arguments, 30s); });
}

bool isReady(const std::future<bool> &result)
{
    return result.wait_for(0s) == std::future_status::ready;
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
    void socketIsOwnerOnly();
    void badMessagesAreDropped_data();
    void badMessagesAreDropped();
    void stalledClientIsClosed_data();
    void stalledClientIsClosed();
    void connectionsInterleave();
    void launchArguments_data();
    void launchArguments();

private:
    void verifyServes(SingleInstance &door);
};

// The door still takes a well-formed hand-over.
void TestSingleInstance::verifyServes(SingleInstance &door)
{
    QSignalSpy arrived(&door, &SingleInstance::argumentsArrived);
    auto delivered = handOverFromElsewhere({u"quillmoor"_s, u"https://youtu.be/after"_s});
    QTRY_VERIFY_WITH_TIMEOUT(isReady(delivered), 30000);
    QVERIFY(delivered.get());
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
    // ["…"] is the text and four bytes.
    QTest::newRow("the largest message") << QStringList{QString(SingleInstance::maxMessage - 4, u'a')};
}

void TestSingleInstance::handOverDelivers()
{
    QFETCH(QStringList, arguments);
    SingleInstance door;
    QCOMPARE(door.listen(), SingleInstance::Listening::opened);
    QSignalSpy arrived(&door, &SingleInstance::argumentsArrived);

    auto delivered = handOverFromElsewhere(arguments);
    QTRY_VERIFY_WITH_TIMEOUT(isReady(delivered), 30000);
    QVERIFY(delivered.get());
    QCOMPARE(arrived.count(), 1);
    QCOMPARE(arrived.first().first().toStringList(), arguments);
}

void TestSingleInstance::noInstance()
{
    QVERIFY(!QFile::exists(SingleInstance::defaultName()));
    // Fails at once rather than waiting out the time allowed.
    QVERIFY(!SingleInstance().handOver({u"quillmoor"_s}, 120s));
}

void TestSingleInstance::staleSocketIsReplaced()
{
#ifdef Q_OS_UNIX
    // What a crashed instance leaves: a socket file that nobody listens on.
    const QByteArray path = QFile::encodeName(SingleInstance::defaultName());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    QVERIFY(size_t(path.size()) < sizeof(address.sun_path));
    memcpy(address.sun_path, path.constData(), path.size());
    const int leftOver = socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(leftOver >= 0);
    QCOMPARE(bind(leftOver, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    close(leftOver);
    QVERIFY(QFile::exists(SingleInstance::defaultName()));
    QVERIFY(!SingleInstance().handOver({u"quillmoor"_s}, 120s));

    SingleInstance door;
    QCOMPARE(door.listen(), SingleInstance::Listening::opened);
    verifyServes(door);
#else
    QSKIP("Only Unix leaves socket files behind");
#endif
}

void TestSingleInstance::liveInstanceIsKept()
{
    SingleInstance first;
    QCOMPARE(first.listen(), SingleInstance::Listening::opened);
    {
        SingleInstance second;
        QCOMPARE(second.listen(), SingleInstance::Listening::taken);
    }
    verifyServes(first);
}

void TestSingleInstance::socketIsOwnerOnly()
{
    SingleInstance door;
    QCOMPARE(door.listen(), SingleInstance::Listening::opened);
    const QFileInfo socketFile(SingleInstance::defaultName());
    QVERIFY(socketFile.exists());
    QVERIFY(socketFile.permissions().testFlag(QFileDevice::WriteOwner));
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                            | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                            | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QCOMPARE(socketFile.permissions() & others, QFileDevice::Permissions());
}

void TestSingleInstance::badMessagesAreDropped_data()
{
    QTest::addColumn<QByteArray>("message");
    const QByteArray tooLong = jsonOf({QString(SingleInstance::maxMessage - 3, u'a')});
    QCOMPARE(tooLong.size(), SingleInstance::maxMessage + 1);
    QTest::newRow("one byte too long") << framed(tooLong);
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
    SingleInstance door;
    QCOMPARE(door.listen(), SingleInstance::Listening::opened);
    QSignalSpy arrived(&door, &SingleInstance::argumentsArrived);

    QLocalSocket client;
    client.connectToServer(SingleInstance::defaultName());
    QVERIFY(client.waitForConnected(10000));
    client.write(message);
    QTRY_COMPARE(client.state(), QLocalSocket::UnconnectedState);
    QCOMPARE(client.readAll(), QByteArray());
    QCOMPARE(arrived.count(), 0);

    verifyServes(door);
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
    SingleInstance door(SingleInstance::defaultName(), 200ms);
    QCOMPARE(door.listen(), SingleInstance::Listening::opened);
    QSignalSpy arrived(&door, &SingleInstance::argumentsArrived);

    QLocalSocket client;
    client.connectToServer(SingleInstance::defaultName());
    QVERIFY(client.waitForConnected(10000));
    client.write(sent);
    QTRY_COMPARE_WITH_TIMEOUT(client.state(), QLocalSocket::UnconnectedState, 20000);
    QCOMPARE(arrived.count(), 0);
}

void TestSingleInstance::connectionsInterleave()
{
    SingleInstance door;
    QCOMPARE(door.listen(), SingleInstance::Listening::opened);
    QSignalSpy arrived(&door, &SingleInstance::argumentsArrived);

    std::vector<std::unique_ptr<QLocalSocket>> clients;
    QList<QByteArray> messages;
    QList<QStringList> expected;
    for (int i = 0; i < 8; ++i) {
        expected.append({u"quillmoor"_s, u"https://youtu.be/client%1"_s.arg(i)});
        messages.append(framed(jsonOf(expected.last())));
        clients.push_back(std::make_unique<QLocalSocket>());
        clients.back()->connectToServer(SingleInstance::defaultName());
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
    QTest::addColumn<QString>("route");  // its path, "" for none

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
    QFETCH(QString, route);

    const LaunchRequest request = parseLaunchArguments(arguments);

    QCOMPARE(request.texts, texts);
    QCOMPARE(request.route ? Router::pathOf(*request.route) : QString(), route);
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
