#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTcpServer>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr int waitBound = 20000;  // ms; only reached when the program hangs

struct Finished {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Finished run(const QStringList &arguments)
{
    QProcess program;
    program.start(QStringLiteral(QUILLMOOR_SERVICE), arguments);
    if (!program.waitForFinished(waitBound)) {
        program.kill();
        program.waitForFinished(waitBound);
        return {};
    }
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
            program.readAllStandardOutput(), program.readAllStandardError()};
}

} // namespace

class TestServiceProgram : public QObject {
    Q_OBJECT

private slots:
    void help();
    void refusesToStart_data();
    void refusesToStart();
    void servesPageAndEndpoint();
};

void TestServiceProgram::help()
{
    const Finished finished = run({u"--help"_s});

    QCOMPARE(finished.exitCode, 0);
    for (const char *text : {"--address", "--port", "--version", "/player", "/resolve_link", "TLS"})
        QVERIFY2(finished.out.contains(text), text);
}

void TestServiceProgram::refusesToStart_data()
{
    QTest::addColumn<QStringList>("arguments");  // "busy" stands for a port already taken
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("port taken") << QStringList{u"--port"_s, u"busy"_s} << 1
                                << QByteArray("cannot listen on 127.0.0.1 port ");
    QTest::newRow("address not here")
        << QStringList{u"--address"_s, u"192.0.2.1"_s, u"--port"_s, u"0"_s} << 1
        << QByteArray("cannot listen on 192.0.2.1 port 0");
    QTest::newRow("port out of range") << QStringList{u"--port"_s, u"65536"_s} << 2
                                       << QByteArray("--port 0 to 65535");
    QTest::newRow("address not an address") << QStringList{u"--address"_s, u"localhost"_s} << 2
                                            << QByteArray("--address takes an IP address");
}

// It says why in one line and exits with a failure.
void TestServiceProgram::refusesToStart()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, message);

    QTcpServer taken;
    QVERIFY(taken.listen(QHostAddress::LocalHost));
    arguments.replaceInStrings(u"busy"_s, QString::number(taken.serverPort()));

    const Finished finished = run(arguments);

    QCOMPARE(finished.exitCode, exitCode);
    QVERIFY2(finished.err.startsWith("quillmoor-service: "), finished.err);
    QVERIFY2(finished.err.contains(message), finished.err);
    QCOMPARE(finished.err.count('\n'), 1);
    QVERIFY(finished.err.endsWith('\n'));
}

void TestServiceProgram::servesPageAndEndpoint()
{
    QProcess program;
    program.start(QStringLiteral(QUILLMOOR_SERVICE), {u"--port"_s, u"0"_s});
    QTRY_VERIFY_WITH_TIMEOUT(program.canReadLine(), waitBound);
    const QByteArray line = program.readLine().trimmed();
    const QByteArray prefix = "quillmoor-service: listening on ";
    QVERIFY2(line.startsWith(prefix), line);
    const QUrl base(QString::fromLatin1(line.sliced(prefix.size())));
    QCOMPARE(base.host(), u"127.0.0.1"_s);
    QVERIFY(base.port() > 0);

    QNetworkAccessManager network;
    const auto get = [&](const QString &pathAndQuery) {
        std::unique_ptr<QNetworkReply> reply(
            network.get(QNetworkRequest(QUrl(base.toString() + pathAndQuery))));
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

    program.terminate();
    QVERIFY(program.waitForFinished(waitBound));
}

QTEST_GUILESS_MAIN(TestServiceProgram)
#include "tst_service_program.moc"
