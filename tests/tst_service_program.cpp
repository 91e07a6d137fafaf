/*
 * Starts the service as a child process and checks it from outside: exit codes, printed lines and
 * the bytes it sends over loopback TCP. Runs that should end by themselves go through run(), which
 * collects both outputs; the others hold a RunningService, which learns its port from the first
 * line on standard error. Malformed and pipelined requests are written as raw bytes, because an
 * HTTP client library would not send them as they stand. Each test starts its own process, so
 * nothing carries over, and the tests that serve end by expecting exit code 0 after SIGTERM.
 */
#include "support/raw_http.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTcpServer>
#include <QTest>
#include <numeric>
#include <netinet/in.h>
#include <sys/socket.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int waitBound = 20000;  // ms; only reached when the program hangs

struct Finished {
    // Stays -1 when the program hung, crashed or did not start. No test expects -1, so such a run
    // fails at the exit code comparison.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Blocks until the program has ended. On a timeout the program is killed and waited for, so that
// no child is left behind the QProcess, and the default Finished comes back without any output.
Finished run(const QStringList &arguments)
{
    QProcess program;
    // QUILLMOOR_SERVICE has to be a macro that expands to a string literal, since QStringLiteral
    // builds its data at compile time.
    program.start(QStringLiteral(QUILLMOOR_SERVICE), arguments);
    if (!program.waitForFinished(waitBound)) {
        program.kill();
        program.waitForFinished(waitBound);
        return {};
    }
    // exitCode() means something only after a normal exit, so a crash is turned into -1 here.
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
            program.readAllStandardOutput(), program.readAllStandardError()};
}

// The program running on a free port of 127.0.0.1.
class RunningService {
public:
    // Port 0 lets the system pick a free port, so runs side by side do not collide. If no line
    // comes in time, or a different one, m_base stays empty; tests notice this by port() being 0
    // and show firstLine() as the reason.
    RunningService()
    {
        m_process.start(QStringLiteral(QUILLMOOR_SERVICE), {u"--port"_s, u"0"_s});
        // canReadLine() and readLine() work on the current channel, which is standard output by
        // default, while the listening line is printed on standard error.
        m_process.setReadChannel(QProcess::StandardError);
        if (!QTest::qWaitFor([this] { return m_process.canReadLine(); }, waitBound))
            return;
        // Reading the line also takes it out of the buffer, which is why tests later find nothing
        // but the stop line on standard error.
        const QByteArray line = m_process.readLine();
        m_firstLine = line;
        const QByteArray prefix = "quillmoor-service: listening on ";
        if (line.startsWith(prefix))
            m_base = QUrl(QString::fromLatin1(line.sliced(prefix.size()).trimmed()));
    }

    // A failed check returns from the test early with the program still running, so it is killed
    // here and does not outlive the test.
    ~RunningService()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(waitBound);
        }
    }

    QProcess &process() { return m_process; }
    QByteArray firstLine() const { return m_firstLine; }
    QUrl base() const { return m_base; }
    // 0 when the base is empty or names no port, which tests take as "did not start".
    quint16 port() const { return quint16(m_base.port(0)); }

    // SIGTERM, then the exit code once it has exited normally; -1 otherwise.
    int terminate()
    {
        m_process.terminate();
        // The state changes as the event loop handles the exit, hence qWaitFor. The exit status is
        // looked at only if the wait succeeded; before the exit it would say nothing.
        if (!QTest::qWaitFor([this] { return m_process.state() == QProcess::NotRunning; },
                             waitBound)
            || m_process.exitStatus() != QProcess::NormalExit) {
            return -1;
        }
        return m_process.exitCode();
    }

private:
    QProcess m_process;
    QByteArray m_firstLine;
    QUrl m_base;
};

} // namespace

// Qt Test runs each private slot as a test; a slot with the same name plus _data supplies rows,
// and the test then runs once per row.
class TestServiceProgram : public QObject {
    Q_OBJECT

private slots:
    void help();
    void refusesToStart_data();
    void refusesToStart();
    void servesPageAndEndpoint();
    void refusesHostileRequests_data();
    void refusesHostileRequests();
    void answersPipelinedRequestsInOrder();
    void stopsOnSigterm_data();
    void stopsOnSigterm();
};

void TestServiceProgram::help()
{
    const Finished finished = run({u"--help"_s});

    QCOMPARE(finished.exitCode, 0);
    // The expected text doubles as the failure message, so a failure names what the help lacks.
    for (const char *text : {"--address", "--port", "--version", "/player", "/resolve_link", "TLS"})
        QVERIFY2(finished.out.contains(text), text);
}

void TestServiceProgram::refusesToStart_data()
{
    QTest::addColumn<QStringList>("arguments");  // "busy" stands for a port already taken
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("message");

    // The message stops before the number, because the port is chosen only when the test runs.
    QTest::newRow("port taken") << QStringList{u"--port"_s, u"busy"_s} << 1
                                << QByteArray("cannot listen on 127.0.0.1 port ");
    QTest::newRow("address not here")
        << QStringList{u"--address"_s, u"192.0.2.1"_s, u"--port"_s, u"0"_s} << 1
        << QByteArray("cannot listen on 192.0.2.1 port 0");
    // One above the largest port, 65535. Arguments that cannot be used give exit code 2, unlike
    // the 1 for a failure to listen.
    QTest::newRow("port out of range") << QStringList{u"--port"_s, u"65536"_s} << 2
                                       << QByteArray("--port 0 to 65535");
    // A host name is refused even where it would resolve; the option takes numeric addresses.
    QTest::newRow("address not an address") << QStringList{u"--address"_s, u"localhost"_s} << 2
                                            << QByteArray("--address takes an IP address");
}

// It says why in one line and exits with a failure.
void TestServiceProgram::refusesToStart()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, message);

    // Has to stay alive until run() returns, since it is what keeps the port occupied. Rows
    // without "busy" pass through the replacement unchanged.
    QTcpServer taken;
    QVERIFY(taken.listen(QHostAddress::LocalHost));
    arguments.replaceInStrings(u"busy"_s, QString::number(taken.serverPort()));

    const Finished finished = run(arguments);

    QCOMPARE(finished.exitCode, exitCode);
    QVERIFY2(finished.err.startsWith("quillmoor-service: "), finished.err);
    QVERIFY2(finished.err.contains(message), finished.err);
    // One newline in all, and that at the end, means exactly one complete line.
    QCOMPARE(finished.err.count('\n'), 1);
    QVERIFY(finished.err.endsWith('\n'));
}

void TestServiceProgram::servesPageAndEndpoint()
{
    RunningService service;
    QVERIFY2(service.port() > 0, service.firstLine());
    QCOMPARE(service.base().host(), u"127.0.0.1"_s);

    // Declared before the replies so that it is destroyed after them: as their parent it would
    // otherwise delete objects the unique_ptrs still own.
    QNetworkAccessManager network;
    const auto get = [&](const QString &pathAndQuery) {
        std::unique_ptr<QNetworkReply> reply(
            network.get(QNetworkRequest(QUrl(service.base().toString() + pathAndQuery))));
        // Checked by the caller.
        [[maybe_unused]] const bool finished =
            QTest::qWaitFor([&] { return reply->isFinished(); }, waitBound);
        return reply;
    };

    const auto page = get(u"/player"_s);
    QVERIFY(page->isFinished());
    QCOMPARE(page->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    QVERIFY(page->readAll().contains("<html"));

    const auto refused = get(u"/resolve_link?url=https%3A%2F%2Fexample.com%2Fv"_s);
    QVERIFY(refused->isFinished());
    QCOMPARE(refused->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 400);
    QCOMPARE(refused->header(QNetworkRequest::ContentTypeHeader).toString(),
             u"application/json"_s);
    QVERIFY(QJsonDocument::fromJson(refused->readAll()).object().value(u"error").isString());

    const auto health = get(u"/healthz"_s);
    QCOMPARE(health->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    QCOMPARE(health->readAll(), "ok\n");

    // Nothing per request on either output.
    QCOMPARE(service.terminate(), 0);
    // Read after the exit, when all output is in, so a line logged for one of the three requests
    // would show up here.
    QCOMPARE(service.process().readAllStandardOutput(), QByteArray());
    QCOMPARE(service.process().readAllStandardError(), "quillmoor-service: stopped on SIGTERM\n");
}

void TestServiceProgram::refusesHostileRequests_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("status");

    const QByteArray host = "Host: 127.0.0.1\r\n";
    // The 413 has to come from the announced length alone: 65536 of 4000000000 bytes are sent, and
    // the number does not fit a signed 32-bit integer.
    QTest::newRow("4 GB body announced, 64 KiB of it sent")
        << "POST /player HTTP/1.1\r\n" + host + "Content-Length: 4000000000\r\n\r\n"
               + QByteArray(64 * 1024, 'x')
        << 413;
    // The chunk size is hexadecimal: 8000 is 32768, as many bytes as follow. The closing zero-size
    // chunk is never sent.
    QTest::newRow("chunked body")
        << "POST /resolve_link HTTP/1.1\r\n" + host
               + "Transfer-Encoding: chunked\r\n\r\n8000\r\n" + QByteArray(0x8000, 'x')
        << 400;
    // "xchunked" contains "chunked", so a substring search would wrongly take it for a known
    // coding.
    QTest::newRow("unknown transfer coding")
        << "GET /player HTTP/1.1\r\n" + host + "Transfer-Encoding: xchunked\r\n\r\n" << 400;
    QTest::newRow("two differing lengths")
        << "GET /player HTTP/1.1\r\n" + host + "Content-Length: 0\r\nContent-Length: 7\r\n\r\n"
        << 400;
    QTest::newRow("the same length twice")
        << "GET /player HTTP/1.1\r\n" + host + "Content-Length: 0\r\nContent-Length: 0\r\n\r\n"
        << 400;
    // No line end follows, so the answer has to come while the line is still incomplete.
    QTest::newRow("endless header line, unfinished")
        << "GET /player HTTP/1.1\r\n" + host + "X-Pad: " + QByteArray(64 * 1024, 'a') << 431;
    QTest::newRow("endless request line, unfinished")
        << "GET /player?" + QByteArray(64 * 1024, 'a') << 414;
    // chopped(2) removes the CRLF from the host line, which leaves line feeds alone throughout the
    // request.
    QTest::newRow("bare line feeds") << "GET /player HTTP/1.1\n" + host.chopped(2) + "\n\n" << 400;
    // Breaks off inside a header name. The 408 comes from a time limit in the server, which must
    // be shorter than waitBound.
    QTest::newRow("a head never finished") << QByteArray("GET /player HTTP/1.1\r\nHo") << 408;
    QTest::newRow("nothing sent") << QByteArray() << 0;
}

// A request that would have the server read a body or a head without end, or that a proxy in
// front might read differently, is answered at once and its connection closed. A connection
// that never finishes asking, or asks nothing, is closed too (0: without an answer): held by
// the thousand, they must not lock other clients out.
void TestServiceProgram::refusesHostileRequests()
{
    QFETCH(QByteArray, request);
    QFETCH(int, status);

    RunningService service;
    QVERIFY2(service.port() > 0, service.firstLine());

    const RawExchange answer = exchange(service.port(), request, waitBound);

    QVERIFY(answer.closedByServer);
    const QList<HttpAnswer> answers = splitAnswers(answer.received);
    // A second answer would mean that leftover body bytes had been read as another request.
    QCOMPARE(answers.size(), status == 0 ? 0 : 1);
    if (status != 0) {
        QCOMPARE(answers.first().status, status);
        QCOMPARE(answers.first().headers.value("connection"), "close");
    }
    QCOMPARE(service.terminate(), 0);
}

// Requests sent together are answered each in turn; HEAD has the head of GET alone.
void TestServiceProgram::answersPipelinedRequestsInOrder()
{
    RunningService service;
    QVERIFY2(service.port() > 0, service.firstLine());
    const QByteArray host = "Host: 127.0.0.1\r\n";

    // All four requests go out together. The last one asks for the connection to be closed, which
    // ends the exchange.
    const RawExchange answer = exchange(
        service.port(),
        "GET /healthz HTTP/1.1\r\n" + host + "\r\nHEAD /player HTTP/1.1\r\n" + host
            + "\r\nGET /nowhere HTTP/1.1\r\n" + host + "\r\nGET /player HTTP/1.1\r\n" + host
            + "Connection: close\r\n\r\n",
        waitBound);

    QVERIFY(answer.closedByServer);
    // The flags mark answers to HEAD. If the second announces 5000 bytes, none follow it, and a
    // splitter unaware of this would swallow 5000 bytes of the next answers.
    const QList<HttpAnswer> answers = splitAnswers(answer.received, {false, true, false, false});
    QCOMPARE(answers.size(), 4);
    QCOMPARE(answers[0].status, 200);
    QCOMPARE(answers[0].body, "ok\n");
    QCOMPARE(answers[1].status, 200);
    QCOMPARE(answers[1].headers.value("content-type"), "text/html; charset=utf-8");
    QCOMPARE(answers[2].status, 404);
    QCOMPARE(answers[3].status, 200);
    QVERIFY(answers[3].body.contains("<html"));
    QCOMPARE(answers[1].headers.value("content-length").toLongLong(), answers[3].body.size());
    // Nothing after the last answer: HEAD's answer had no body.
    const qsizetype total = std::accumulate(answers.begin(), answers.end(), qsizetype(0),
                                            [](qsizetype sum, const HttpAnswer &a) {
                                                return sum + a.body.size();
                                            });
    QVERIFY(answer.received.size() > total);
    QVERIFY(answer.received.endsWith(answers[3].body));
    QCOMPARE(service.terminate(), 0);
}

void TestServiceProgram::stopsOnSigterm_data()
{
    QTest::addColumn<bool>("clientReads");
    QTest::newRow("client takes the answer") << true;
    QTest::newRow("client never takes it") << false;
}

// SIGTERM while an answer is still going out: the program stops taking connections, lets the
// answer finish while the client takes it (or gives up on a client that does not), and exits
// with 0, saying so in one line.
void TestServiceProgram::stopsOnSigterm()
{
    QFETCH(bool, clientReads);

    RunningService service;
    QVERIFY2(service.port() > 0, service.firstLine());
    QByteArray script;
    {
        // The largest of the page's files, far more than the system buffers while the client's
        // receive buffer is this small.
        const RawExchange head = exchange(
            service.port(),
            "HEAD /player/hls.min.js HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n",
            waitBound);
        const QList<HttpAnswer> answers = splitAnswers(head.received, {true});
        QCOMPARE(answers.size(), 1);
        // Only the size is used later, to tell whether the answer arrived whole; the contents are
        // not compared.
        script.resize(answers.first().headers.value("content-length").toLongLong());
        // Guards the premise of the test: a small answer could fit in the buffers and be finished
        // before SIGTERM arrives.
        QVERIFY(script.size() > 512 * 1024);
    }
    // The receive buffer is set before connecting, where it also bounds the window offered.
    const int descriptor = ::socket(AF_INET, SOCK_STREAM, 0);
    QVERIFY(descriptor >= 0);
    const int smallBuffer = 4096;
    QCOMPARE(::setsockopt(descriptor, SOL_SOCKET, SO_RCVBUF, &smallBuffer, sizeof smallBuffer), 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(service.port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QCOMPARE(::connect(descriptor, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    QTcpSocket client;
    // Limits what Qt takes from the system as well. Without it the event loop would keep draining
    // the socket and the answer would go out unhindered.
    client.setReadBufferSize(smallBuffer);
    QVERIFY(client.setSocketDescriptor(descriptor));
    client.write("GET /player/hls.min.js HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    // Once the first bytes are here the answer has begun, so the signal lands in the middle of it.
    QTRY_VERIFY_WITH_TIMEOUT(client.bytesAvailable() > 0, waitBound);

    // Sent directly, because RunningService::terminate() would wait for the exit. The program
    // handles the signal a little later, so the check below repeats until a new request no longer
    // gets a 200.
    service.process().terminate();
    // The listener is closed first; then the answer goes on.
    QTRY_VERIFY_WITH_TIMEOUT(!exchange(service.port(), "GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n",
                                       waitBound).received.startsWith("HTTP/1.1 200"),
                             waitBound);
    QByteArray received;
    if (clientReads) {
        // 0 lifts the limit, so the rest of the answer can flow. Without this the client would
        // never see the end.
        client.setReadBufferSize(0);
        QTRY_VERIFY_WITH_TIMEOUT((received += client.readAll(),
                                  client.state() == QAbstractSocket::UnconnectedState),
                                 waitBound);
        received += client.readAll();
    }

    // In the row that does not read, client is still connected here, so the exit shows that it
    // cannot hold the program up.
    QTRY_COMPARE_WITH_TIMEOUT(service.process().state(), QProcess::NotRunning, waitBound);
    QCOMPARE(service.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(service.process().exitCode(), 0);
    QCOMPARE(service.process().readAllStandardError(), "quillmoor-service: stopped on SIGTERM\n");
    if (clientReads) {
        const QList<HttpAnswer> answers = splitAnswers(received);
        QCOMPARE(answers.size(), 1);
        QCOMPARE(answers.first().status, 200);
        QCOMPARE(answers.first().body.size(), script.size());
        // The head went out before the signal, so it could not yet announce that the connection
        // would close.
        QCOMPARE(answers.first().headers.value("connection"), QByteArray());
    }
}

QTEST_GUILESS_MAIN(TestServiceProgram)
#include "tst_service_program.moc"
