#include "service/http_server.h"
#include "support/raw_http.h"

#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <memory>
#include <sys/socket.h>
#include <vector>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr int waitBound = 20000;  // ms; only reached when something hangs

// Short enough for tests to wait them out.
HttpLimits shortLimits()
{
    HttpLimits limits;
    limits.idleTimeout = 300ms;
    limits.headTimeout = 300ms;
    limits.sendTimeout = 300ms;
    limits.maxConnections = 4;
    return limits;
}

HttpResponse text(const QByteArray &body)
{
    HttpResponse response;
    response.contentType = "text/plain";
    response.body = body;
    return response;
}

QByteArray get(const QByteArray &path, const QByteArray &fields = {})
{
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + fields + "\r\n";
}

std::unique_ptr<QTcpSocket> connectTo(const HttpServer &server)
{
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(QHostAddress::LocalHost, server.port());
    socket->waitForConnected(waitBound);
    return socket;
}

// Answers every request with its path, at once, unless holding: then it keeps the responders
// for the test to answer.
struct EchoHandler {
    bool holding = false;
    std::vector<HttpResponder> held;
    QByteArray body;  // when not empty, the answer instead of the path
    int asked = 0;    // requests handed to it

    HttpHandler handler()
    {
        return [this](const HttpRequestHead &request, HttpResponder responder) {
            ++asked;
            if (holding)
                held.push_back(responder);
            else
                responder.respond(text(body.isEmpty() ? request.path : body));
        };
    }
};

} // namespace

class TestHttpServer : public QObject {
    Q_OBJECT

private slots:
    void pipelinedPastTheHeadLimit();
    void timeouts_data();
    void timeouts();
    void clientThatStopsReadingIsDropped();
    void newConnectionTakesTheLongestWaitingPlace();
    void newConnectionClosedWhenAllAreAnswered();
    void clientGoneIsNotWrittenTo();
    void halfClosedClientIsAnswered_data();
    void halfClosedClientIsAnswered();
    void slowReadersLeaveRoom_data();
    void slowReadersLeaveRoom();
    void stop_data();
    void stop();
};

// Many requests sent at once, more bytes than one head may have: each is answered, in order.
void TestHttpServer::pipelinedPastTheHeadLimit()
{
    EchoHandler echo;
    HttpServer server(shortLimits(), echo.handler());
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    QByteArray requests;
    constexpr int count = 600;
    for (int i = 0; i < count; ++i)
        requests += get("/" + QByteArray::number(i), i + 1 == count ? "Connection: close\r\n" : "");
    QVERIFY(requests.size() > 2 * HttpLimits().maxHeadSize);

    const RawExchange answer = exchange(server.port(), requests, waitBound);

    QVERIFY(answer.closedByServer);
    const QList<HttpAnswer> answers = splitAnswers(answer.received);
    QCOMPARE(answers.size(), count);
    for (int i = 0; i < count; ++i)
        QCOMPARE(answers[i].body, "/" + QByteArray::number(i));
}

void TestHttpServer::timeouts_data()
{
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QList<int>>("statuses");

    QTest::newRow("nothing sent") << QByteArray() << QList<int>{};
    QTest::newRow("head unfinished") << QByteArray("GET / HTTP/1.1\r\nHost:") << QList<int>{408};
    QTest::newRow("head trickled in one byte at a time") << QByteArray("G") << QList<int>{408};
    QTest::newRow("kept alive, then silent") << get("/a") << QList<int>{200};
}

// Whatever the client leaves unfinished, the connection closes.
void TestHttpServer::timeouts()
{
    QFETCH(QByteArray, sent);
    QFETCH(QList<int>, statuses);

    EchoHandler echo;
    HttpServer server(shortLimits(), echo.handler());
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));

    // The trickle goes on, a byte at a time, for as long as the connection is open.
    auto client = connectTo(server);
    client->write(sent);
    QTimer trickle;
    QObject::connect(&trickle, &QTimer::timeout, client.get(), [&] { client->write("E"); });
    if (sent == "G")
        trickle.start(50);
    QByteArray received;
    QTRY_VERIFY_WITH_TIMEOUT((received += client->readAll(),
                              client->state() == QAbstractSocket::UnconnectedState),
                             waitBound);
    received += client->readAll();

    QList<int> answered;
    for (const HttpAnswer &answer : splitAnswers(received))
        answered.append(answer.status);
    QCOMPARE(answered, statuses);
}

// An answer the client never takes does not hold the connection: once the system's buffers
// are full and nothing moves for the send limit, it is dropped.
void TestHttpServer::clientThatStopsReadingIsDropped()
{
    EchoHandler echo;
    echo.body = QByteArray(64 * 1024 * 1024, 'x');
    HttpServer server(shortLimits(), echo.handler());
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));

    auto client = connectTo(server);
    client->setReadBufferSize(4096);
    client->write(get("/big"));

    // Not reading, the client hears of the reset only when it writes.
    QTRY_VERIFY_WITH_TIMEOUT((client->write("x"), client->flush(),
                              client->state() == QAbstractSocket::UnconnectedState),
                             waitBound);
}

// Connections that ask nothing cannot keep a client out: at the cap, the one that has waited
// longest for a request makes room.
void TestHttpServer::newConnectionTakesTheLongestWaitingPlace()
{
    EchoHandler echo;
    HttpServer server(shortLimits(), echo.handler());
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    HttpLimits limits = shortLimits();
    limits.idleTimeout = 60s;  // the silent ones stay unless pushed out
    limits.headTimeout = 60s;
    HttpServer patient(limits, echo.handler());
    QVERIFY(patient.listen(QHostAddress::LocalHost, 0));

    std::vector<std::unique_ptr<QTcpSocket>> silent;
    for (int i = 0; i < 3 * limits.maxConnections; ++i) {
        silent.push_back(connectTo(patient));
        silent.back()->write(i % 2 ? "GET / HTTP/1.1\r\n" : "");  // half of them begin a head
        QTest::qWait(1);  // each its own moment of arrival
    }
    QTRY_COMPARE_WITH_TIMEOUT(std::count_if(silent.begin(), silent.end(),
                                            [](const auto &s) {
                                                return s->state()
                                                       == QAbstractSocket::ConnectedState;
                                            }),
                              limits.maxConnections, waitBound);
    // The last ones stay: they arrived last.
    QCOMPARE(silent.back()->state(), QAbstractSocket::ConnectedState);

    const RawExchange answer = exchange(patient.port(), get("/mine", "Connection: close\r\n"),
                                        waitBound);
    QCOMPARE(splitAnswers(answer.received).value(0).body, "/mine");
}

// When every connection is being answered, a new one is closed at once, unanswered; the others
// are not disturbed.
void TestHttpServer::newConnectionClosedWhenAllAreAnswered()
{
    EchoHandler echo;
    echo.holding = true;
    const HttpLimits limits = shortLimits();
    HttpServer server(limits, echo.handler());
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    std::vector<std::unique_ptr<QTcpSocket>> busy;
    for (int i = 0; i < limits.maxConnections; ++i) {
        busy.push_back(connectTo(server));
        busy.back()->write(get("/" + QByteArray::number(i)));
    }
    QTRY_COMPARE_WITH_TIMEOUT(int(echo.held.size()), limits.maxConnections, waitBound);

    const RawExchange refused = exchange(server.port(), get("/late"), waitBound);
    QVERIFY(refused.closedByServer);
    QVERIFY(refused.received.isEmpty());

    for (HttpResponder &responder : echo.held)
        responder.respond(text("done"));
    for (const auto &client : busy) {
        QByteArray received;
        QTRY_VERIFY_WITH_TIMEOUT((received += client->readAll()).endsWith("done"), waitBound);
    }
}

// A client that leaves (resets its connection) before its answer is ready is not waited on,
// nor written to.
void TestHttpServer::clientGoneIsNotWrittenTo()
{
    EchoHandler echo;
    echo.holding = true;
    HttpServer server(shortLimits(), echo.handler());
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));

    auto client = connectTo(server);
    client->write(get("/a"));
    QTRY_COMPARE_WITH_TIMEOUT(int(echo.held.size()), 1, waitBound);
    QVERIFY(echo.held.front().isWaiting());
    const linger reset{1, 0};
    setsockopt(int(client->socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    client->abort();

    QTRY_VERIFY_WITH_TIMEOUT(!echo.held.front().isWaiting(), waitBound);
    echo.held.front().respond(text("late"));  // nowhere to go: nothing happens
}

void TestHttpServer::halfClosedClientIsAnswered_data()
{
    QTest::addColumn<int>("requests");
    QTest::addColumn<bool>("later");  // answered once the client has closed its side
    // Answers larger than the system takes at once, which were cut off at the client's close.
    QTest::newRow("pipelined, answered at once") << 20 << false;
    QTest::newRow("one, answered later") << 1 << true;
    QTest::newRow("pipelined, answered later") << 3 << true;
}

// A client that closes its sending side after its requests (shutdown(SHUT_WR), as nc -N and
// HTTP/1.0 clients do) has said it asks nothing more: it gets every answer, then the close.
void TestHttpServer::halfClosedClientIsAnswered()
{
    QFETCH(int, requests);
    QFETCH(bool, later);
    EchoHandler echo;
    echo.holding = later;
    echo.body = QByteArray(256 * 1024, 'x');
    HttpServer server(shortLimits(), echo.handler());
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));

    auto client = connectTo(server);
    for (int i = 0; i < requests; ++i)
        client->write(get("/" + QByteArray::number(i)));
    QVERIFY(client->waitForBytesWritten(waitBound));
    QCOMPARE(shutdown(int(client->socketDescriptor()), SHUT_WR), 0);
    for (int i = 0; later && i < requests; ++i) {
        QTRY_COMPARE_WITH_TIMEOUT(int(echo.held.size()), i + 1, waitBound);
        QVERIFY(echo.held.back().isWaiting());
        echo.held.back().respond(text(echo.body));
    }

    QByteArray received;
    QTRY_VERIFY_WITH_TIMEOUT((received += client->readAll(),
                              client->state() == QAbstractSocket::UnconnectedState),
                             waitBound);
    received += client->readAll();
    const QList<HttpAnswer> answers = splitAnswers(received);
    QCOMPARE(answers.size(), requests);
    for (const HttpAnswer &answer : answers)
        QCOMPARE(answer.body.size(), echo.body.size());
}

void TestHttpServer::slowReadersLeaveRoom_data()
{
    QTest::addColumn<QString>("newcomer");  // the address a new client comes from
    QTest::addColumn<bool>("answered");
    QTest::newRow("another client") << u"127.0.0.1"_s << true;
    QTest::newRow("the slow readers' own address") << u"127.0.0.2"_s << false;
}

// Slow readers from one address hold every connection, each with an answer under way that it
// takes nothing of: a client from elsewhere still gets a place, taken from one of them, while
// one more connection from their address, which holds more than its share, does not.
void TestHttpServer::slowReadersLeaveRoom()
{
    QFETCH(QString, newcomer);
    QFETCH(bool, answered);
    EchoHandler echo;
    echo.body = QByteArray(8 * 1024 * 1024, 'x');
    HttpLimits limits = shortLimits();
    limits.sendTimeout = 60s;  // the slow readers stay unless pushed out
    HttpServer server(limits, echo.handler());
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));

    std::vector<std::unique_ptr<QTcpSocket>> slow;
    for (int i = 0; i < limits.maxConnections; ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        QVERIFY(socket->bind(QHostAddress(u"127.0.0.2"_s)));
        socket->setReadBufferSize(4096);
        socket->connectToHost(QHostAddress::LocalHost, server.port());
        QVERIFY(socket->waitForConnected(waitBound));
        socket->write(get("/slow") + get("/slow"));
        slow.push_back(std::move(socket));
    }
    QTRY_COMPARE_WITH_TIMEOUT(echo.asked, limits.maxConnections, waitBound);

    const RawExchange exchanged = exchange(server.port(), get("/new", "Connection: close\r\n"),
                                           waitBound, QHostAddress(newcomer));
    QVERIFY(exchanged.closedByServer);
    const QList<HttpAnswer> answers = splitAnswers(exchanged.received);
    QCOMPARE(answers.size(), answered ? 1 : 0);
    if (answered)
        QCOMPARE(answers.first().body.size(), echo.body.size());
}

void TestHttpServer::stop_data()
{
    QTest::addColumn<bool>("answered");  // whether the handler answers within the grace
    QTest::newRow("answered within the grace") << true;
    QTest::newRow("not answered within the grace") << false;
}

// Stopping: no new connections, the idle ones close at once, the answer under way is sent and
// its connection closed after it, or cut when the grace runs out; then stopped().
void TestHttpServer::stop()
{
    QFETCH(bool, answered);

    EchoHandler echo;
    echo.holding = true;
    HttpServer server(shortLimits(), echo.handler());
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    const quint16 port = server.port();
    auto answering = connectTo(server);
    answering->write(get("/a"));
    auto idle = connectTo(server);
    QTRY_COMPARE_WITH_TIMEOUT(int(echo.held.size()), 1, waitBound);
    QSignalSpy stopped(&server, &HttpServer::stopped);

    server.stop(answered ? 60s : 100ms);

    QTRY_COMPARE_WITH_TIMEOUT(idle->state(), QAbstractSocket::UnconnectedState, waitBound);
    QVERIFY(!exchange(port, get("/b"), waitBound).received.startsWith("HTTP/"));
    if (answered) {
        QCOMPARE(stopped.size(), 0);
        echo.held.front().respond(text("finished"));
    }
    QTRY_COMPARE_WITH_TIMEOUT(stopped.size(), 1, waitBound);
    QByteArray received;
    QTRY_VERIFY_WITH_TIMEOUT((received += answering->readAll(),
                              answering->state() == QAbstractSocket::UnconnectedState),
                             waitBound);
    const QList<HttpAnswer> answers = splitAnswers(received);
    QCOMPARE(answers.size(), answered ? 1 : 0);
    if (answered) {
        QCOMPARE(answers.first().body, "finished");
        QCOMPARE(answers.first().headers.value("connection"), "close");
    }
    QVERIFY(!echo.held.front().isWaiting());
}

QTEST_GUILESS_MAIN(TestHttpServer)
#include "tst_http_server.moc"
