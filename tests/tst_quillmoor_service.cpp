#include "service/quillmoor_service.h"
#include "support/raw_http.h"

#include <QTcpSocket>
#include <QTest>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr int waitBound = 20000;  // ms; only reached when something hangs

QByteArray request(const QByteArray &method, const QByteArray &path)
{
    return method + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
}

HttpAnswer ask(const QuillmoorService &service, const QByteArray &method, const QByteArray &path)
{
    const RawExchange answer = exchange(quint16(service.baseUrl().port()),
                                        request(method, path), waitBound);
    return splitAnswers(answer.received, {method == "HEAD"}).value(0);
}

QByteArray basePath(const QuillmoorService &service)
{
    return service.baseUrl().path().toLatin1();
}

} // namespace

class TestQuillmoorService : public QObject {
    Q_OBJECT

private slots:
    void servesThePage_data();
    void servesThePage();
    void thePageCarriesItsStyleAndScript();
    void appOnlyServesUnderItsSecret_data();
    void appOnlyServesUnderItsSecret();
    void appOnlySecretsDiffer();
    void strangersCannotCrowdTheAppOut();
};

void TestQuillmoorService::servesThePage_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("bodyHas");

    QTest::newRow("page") << QByteArray("GET") << QByteArray("/player") << 200
                          << QByteArray("text/html; charset=utf-8") << QByteArray("<div id=\"stage\">");
    QTest::newRow("style") << QByteArray("GET") << QByteArray("/player/player.css") << 200
                           << QByteArray("text/css; charset=utf-8") << QByteArray("{");
    QTest::newRow("script") << QByteArray("GET") << QByteArray("/player/player.js") << 200
                            << QByteArray("text/javascript; charset=utf-8")
                            << QByteArray("player/hls.min.js");
    QTest::newRow("hls.js") << QByteArray("GET") << QByteArray("/player/hls.min.js") << 200
                            << QByteArray("text/javascript; charset=utf-8") << QByteArray("Hls");
    QTest::newRow("head of the page") << QByteArray("HEAD") << QByteArray("/player") << 200
                                      << QByteArray("text/html; charset=utf-8") << QByteArray();
    QTest::newRow("health") << QByteArray("GET") << QByteArray("/healthz") << 200
                            << QByteArray("text/plain; charset=utf-8") << QByteArray("ok");
    QTest::newRow("folder") << QByteArray("GET") << QByteArray("/player/") << 404
                            << QByteArray("text/plain; charset=utf-8") << QByteArray();
    QTest::newRow("out of the folder") << QByteArray("GET") << QByteArray("/player/../player")
                                       << 404 << QByteArray("text/plain; charset=utf-8")
                                       << QByteArray();
    QTest::newRow("encoded dot") << QByteArray("GET") << QByteArray("/player/player%2ecss") << 404
                                 << QByteArray("text/plain; charset=utf-8") << QByteArray();
    QTest::newRow("POST") << QByteArray("POST") << QByteArray("/player") << 405
                          << QByteArray("text/plain; charset=utf-8") << QByteArray();
    QTest::newRow("DELETE") << QByteArray("DELETE") << QByteArray("/resolve_link?url=x") << 405
                            << QByteArray("text/plain; charset=utf-8") << QByteArray();
}

void TestQuillmoorService::servesThePage()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, bodyHas);

    QuillmoorService service;
    QVERIFY(service.listen());
    QCOMPARE(basePath(service), QByteArray());

    const HttpAnswer answer = ask(service, method, path);

    QCOMPARE(answer.status, status);
    QCOMPARE(answer.headers.value("content-type"), contentType);
    // Its files may change whenever the host is updated: nothing says how long to keep them.
    QVERIFY(!answer.headers.contains("cache-control"));
    QVERIFY(answer.body.contains(bodyHas));
    if (status == 405)
        QCOMPARE(answer.headers.value("allow"), "GET, HEAD");
    if (method == "HEAD") {
        QVERIFY(answer.body.isEmpty());
        QVERIFY(answer.headers.value("content-length").toInt() > 0);
    }
}

// One request: the page's own style and script are in it, as their files hold them.
void TestQuillmoorService::thePageCarriesItsStyleAndScript()
{
    QuillmoorService service;
    QVERIFY(service.listen());

    const QByteArray page = ask(service, "GET", "/player").body;

    for (const char *name : {"player.css", "player.js"}) {
        const QByteArray file = ask(service, "GET", "/player/" + QByteArray(name)).body;
        QVERIFY(!file.isEmpty());
        QVERIFY2(page.contains(file), name);
        QVERIFY2(!page.contains("\"player/" + QByteArray(name) + '"'), name);
    }
    QVERIFY(page.indexOf("<style>") < page.indexOf("</head>"));
    // The script comes after the element it plays in.
    QVERIFY(page.indexOf("<div id=\"stage\">") < page.indexOf("<script>"));
}

void TestQuillmoorService::appOnlyServesUnderItsSecret_data()
{
    QTest::addColumn<QByteArray>("path");  // "<secret>" stands for the secret
    QTest::addColumn<int>("status");

    QTest::newRow("page") << QByteArray("/<secret>/player") << 200;
    QTest::newRow("page file") << QByteArray("/<secret>/player/player.js") << 200;
    QTest::newRow("resolver") << QByteArray("/<secret>/resolve_link?url=x") << 400;
    QTest::newRow("health") << QByteArray("/<secret>/healthz") << 200;
    QTest::newRow("page without the secret") << QByteArray("/player") << 404;
    QTest::newRow("resolver without the secret") << QByteArray("/resolve_link?url=x") << 404;
    QTest::newRow("another secret of that length") << QByteArray("/<other>/player") << 404;
    QTest::newRow("the secret alone") << QByteArray("/<secret>") << 404;
    QTest::newRow("the secret less one character") << QByteArray("/<short>/player") << 404;
    QTest::newRow("the secret in capitals") << QByteArray("/<upper>/player") << 404;
}

// Another user of the machine can reach the app's port, but not without the secret; and
// asking wrong costs them their connection.
void TestQuillmoorService::appOnlyServesUnderItsSecret()
{
    QFETCH(QByteArray, path);
    QFETCH(int, status);

    QuillmoorService service({}, QuillmoorService::Access::appOnly);
    QVERIFY(service.listen());
    const QByteArray secret = basePath(service).sliced(1);
    QCOMPARE(secret.size(), 22);
    QByteArray other = secret;
    other[5] = other[5] == 'a' ? 'b' : 'a';
    path.replace("<secret>", secret)
        .replace("<other>", other)
        .replace("<short>", secret.chopped(1))
        .replace("<upper>", secret.toUpper() == secret ? secret.toLower() : secret.toUpper());

    const RawExchange answer = exchange(quint16(service.baseUrl().port()),
                                        "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n",
                                        status == 404 ? waitBound : 2000);

    const QList<HttpAnswer> answers = splitAnswers(answer.received);
    QCOMPARE(answers.size(), 1);
    QCOMPARE(answers.first().status, status);
    // Kept alive for the app, closed for a stranger.
    QCOMPARE(answer.closedByServer, status == 404);
    // The page and its files are kept by the web engine for the run: their addresses carry the
    // run's secret, so none of them ever names anything else.
    const bool pageFile = status == 200 && path.contains("/player");
    QCOMPARE(answers.first().headers.value("cache-control"),
             pageFile ? QByteArray("max-age=86400, immutable") : QByteArray());
}

void TestQuillmoorService::appOnlySecretsDiffer()
{
    QuillmoorService first({}, QuillmoorService::Access::appOnly);
    QuillmoorService second({}, QuillmoorService::Access::appOnly);
    QVERIFY(first.listen());
    QVERIFY(second.listen());
    QVERIFY(basePath(first) != basePath(second));
}

// Other local users holding every connection the app's server allows, silent or asking
// without the secret, do not keep the app's own web view out.
void TestQuillmoorService::strangersCannotCrowdTheAppOut()
{
    HttpLimits limits = QuillmoorService::limitsFor(QuillmoorService::Access::appOnly);
    limits.maxConnections = 8;
    QuillmoorService service({}, QuillmoorService::Access::appOnly, limits);
    QVERIFY(service.listen());
    const quint16 port = quint16(service.baseUrl().port());

    std::vector<std::unique_ptr<QTcpSocket>> strangers;
    for (int i = 0; i < 4 * limits.maxConnections; ++i) {
        auto &socket = strangers.emplace_back(std::make_unique<QTcpSocket>());
        socket->connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(socket->waitForConnected(waitBound));
        if (i % 2)
            socket->write("GET /player HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    }

    const HttpAnswer page = ask(service, "GET", basePath(service) + "/player");
    QCOMPARE(page.status, 200);
    QVERIFY(page.body.contains("<html"));
}

QTEST_GUILESS_MAIN(TestQuillmoorService)
#include "tst_quillmoor_service.moc"
