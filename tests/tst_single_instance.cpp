#include "platform/launch_request.h"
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
                      [arguments] { return InstanceDoor().handOver(arguments, 30s); });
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
    void verifyServes(InstanceDoor &door);
};

// The door still takes a well-formed hand-over.
void TestSingleInstance::verifyServes(InstanceDoor &door)
{
    QSignalSpy arrived(&door, &InstanceDoor::argumentsArrived);
    auto delivered = handOverFromElsewhere({u"quillmoor"_qs, u"https://youtu.be/after"_qs});
    QTRY_VERIFY_WITH_TIMEOUT(isReady(delivered), 30000);
    QVERIFY(delivered.get());
    QTRY_COMPARE(arrived.count(), 1);
    QCOMPARE(arrived.first().first().toStringList(),
             (QStringList{u"quillmoor"_qs, u"https://youtu.be/after"_qs}));
}

void TestSingleInstance::handOverDelivers_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("links") << QStringList{u"quillmoor"_qs, u"https://youtu.be/dQw4w9WgXcQ"_qs,
                                          u"watch https://vm.tiktok.com/ZMabc123/"_qs};
    QTest::newRow("non-ASCII")
        << QStringList{u"quillmoor"_qs, u"Regarde ça — https://youtu.be/x 日本語 😀"_qs,
                       u"quote \" backslash \\ newline\n"_qs};
    QTest::newRow("program name only") << QStringList{u"quillmoor"_qs};
    // ["…"] is the text and four bytes.
    QTest::newRow("the largest message") << QStringList{QString(InstanceDoor::maxMessage - 4, u'a')};
}

void TestSingleInstance::handOverDelivers()
{
    QFETCH(QStringList, arguments);
    InstanceDoor door;
    QCOMPARE(door.listen(), InstanceDoor::Listening::opened);
    QSignalSpy arrived(&door, &InstanceDoor::argumentsArrived);

    auto delivered = handOverFromElsewhere(arguments);
    QTRY_VERIFY_WITH_TIMEOUT(isReady(delivered), 30000);
    QVERIFY(delivered.get());
    QCOMPARE(arrived.count(), 1);
    QCOMPARE(arrived.first().first().toStringList(), arguments);
}

void TestSingleInstance::noInstance()
{
    QVERIFY(!QFile::exists(InstanceDoor::defaultName()));
    // Fails at once rather than waiting out the time allowed.
    QVERIFY(!InstanceDoor().handOver({u"quillmoor"_qs}, 120s));
}

void TestSingleInstance::staleSocketIsReplaced()
{
#ifdef Q_OS_UNIX
    // What a crashed instance leaves: a socket file that nobody listens on.
    const QByteArray path = QFile::encodeName(InstanceDoor::defaultName());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    QVERIFY(size_t(path.size()) < sizeof(address.sun_path));
    memcpy(address.sun_path, path.constData(), path.size());
    const int leftOver = socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(leftOver >= 0);
    QCOMPARE(bind(leftOver, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    close(leftOver);
    QVERIFY(QFile::exists(InstanceDoor::defaultName()));
    QVERIFY(!InstanceDoor().handOver({u"quillmoor"_qs}, 120s));

    InstanceDoor door;
    QCOMPARE(door.listen(), InstanceDoor::Listening::opened);
    verifyServes(door);
#else
    QSKIP("Only Unix leaves socket files behind");
#endif
}

void TestSingleInstance::liveInstanceIsKept()
{
    InstanceDoor first;
    QCOMPARE(first.listen(), InstanceDoor::Listening::opened);
    {
        InstanceDoor second;
        QCOMPARE(second.listen(), InstanceDoor::Listening::taken);
    }
    verifyServes(first);
}

void TestSingleInstance::socketIsOwnerOnly()
{
    InstanceDoor door;
    QCOMPARE(door.listen(), InstanceDoor::Listening::opened);
    const QFileInfo socketFile(InstanceDoor::defaultName());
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
    const QByteArray tooLong = jsonOf({QString(InstanceDoor::maxMessage - 3, u'a')});
    QCOMPARE(tooLong.size(), InstanceDoor::maxMessage + 1);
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
    InstanceDoor door;
    QCOMPARE(door.listen(), InstanceDoor::Listening::opened);
    QSignalSpy arrived(&door, &InstanceDoor::argumentsArrived);

    QLocalSocket client;
    client.connectToServer(InstanceDoor::defaultName());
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
    const QByteArray whole = framed(jsonOf({u"https://youtu.be/x"_qs}));
    QTest::newRow("nothing") << QByteArray();
    QTest::newRow("part of the length") << whole.first(2);
    QTest::newRow("half a message") << whole.first(whole.size() / 2);
}

void TestSingleInstance::stalledClientIsClosed()
{
    QFETCH(QByteArray, sent);
    InstanceDoor door(InstanceDoor::defaultName(), 200ms);
    QCOMPARE(door.listen(), InstanceDoor::Listening::opened);
    QSignalSpy arrived(&door, &InstanceDoor::argumentsArrived);

    QLocalSocket client;
    client.connectToServer(InstanceDoor::defaultName());
    QVERIFY(client.waitForConnected(10000));
    client.write(sent);
    QTRY_COMPARE_WITH_TIMEOUT(client.state(), QLocalSocket::UnconnectedState, 20000);
    QCOMPARE(arrived.count(), 0);
}

void TestSingleInstance::connectionsInterleave()
{
    InstanceDoor door;
    QCOMPARE(door.listen(), InstanceDoor::Listening::opened);
    QSignalSpy arrived(&door, &InstanceDoor::argumentsArrived);

    std::vector<std::unique_ptr<QLocalSocket>> clients;
    QList<QByteArray> messages;
    QList<QStringList> expected;
    for (int i = 0; i < 8; ++i) {
        expected.append({u"quillmoor"_qs, u"https://youtu.be/client%1"_qs.arg(i)});
        messages.append(framed(jsonOf(expected.last())));
        clients.push_back(std::make_unique<QLocalSocket>());
        clients.back()->connectToServer(InstanceDoor::defaultName());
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
    QTest::addColumn<QString>("route");  // "" for none

    const QString link = u"https://youtu.be/dQw4w9WgXcQ"_qs;
    QTest::newRow("nothing") << QStringList{u"quillmoor"_qs} << QStringList() << QString();
    QTest::newRow("links and text")
        << QStringList{u"quillmoor"_qs, link, u"watch https://vm.tiktok.com/ZMabc123/ now"_qs}
        << QStringList{link, u"watch https://vm.tiktok.com/ZMabc123/ now"_qs} << QString();
    QTest::newRow("--paste") << QStringList{u"quillmoor"_qs, u"--paste"_qs} << QStringList()
                             << u"/paste"_qs;
    QTest::newRow("--queue and a link") << QStringList{u"quillmoor"_qs, u"--queue"_qs, link}
                                        << QStringList{link} << u"/queue"_qs;
    QTest::newRow("both, queue last")
        << QStringList{u"quillmoor"_qs, u"--paste"_qs, u"--queue"_qs} << QStringList() << u"/queue"_qs;
    QTest::newRow("both, paste last")
        << QStringList{u"quillmoor"_qs, u"--queue"_qs, u"--paste"_qs} << QStringList() << u"/paste"_qs;
    QTest::newRow("unknown options dropped")
        << QStringList{u"quillmoor"_qs, u"--fullscreen"_qs, link, u"--speed=2"_qs, u"-z"_qs, u"--paste"_qs}
        << QStringList{link} << u"/paste"_qs;
    QTest::newRow("help and version handed over do nothing")
        << QStringList{u"quillmoor"_qs, u"--help"_qs, u"--version"_qs, link}
        << QStringList{link} << QString();
    QTest::newRow("options as text after --")
        << QStringList{u"quillmoor"_qs, u"--"_qs, u"--paste"_qs} << QStringList{u"--paste"_qs}
        << QString();
}

void TestSingleInstance::launchArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, texts);
    QFETCH(QString, route);

    const LaunchRequest request = parseLaunchArguments(arguments);

    QCOMPARE(request.texts, texts);
    QCOMPARE(request.route.value_or(QString()), route);
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
