#include "links/bounded_get.h"
#include "player/failure_cause.h"
#include "support/redirect_stand_in.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(std::optional<HttpHead>)

namespace {

const QString pageOrigin = u"http://127.0.0.1:8123"_s;

std::optional<HttpHead> answered(int status, const QByteArray &allowOrigin = {})
{
    return HttpHead{status, "video/webm", allowOrigin};
}

// A server on 127.0.0.1 that answers "/redirect" with a redirect to "/answer", and anything
// else with `reply`, or keeps it waiting when there is none; it records the head of each
// request.
class ScriptedServer : public RedirectStandIn {
public:
    explicit ScriptedServer(const QByteArray &reply)
    {
        answers.insert("127.0.0.1:" + QByteArray::number(port()) + "/redirect", {302, "/answer"});
        otherwise.raw = reply;
        if (reply.isEmpty())
            hold();
    }

    QUrl url(const QString &path) const
    {
        return QUrl(u"http://127.0.0.1:%1%2"_s.arg(port()).arg(path));
    }
};

QByteArray reply(const QByteArray &status, const QByteArray &headers = {},
                 const QByteArray &body = {})
{
    return "HTTP/1.1 " + status + "\r\nContent-Type: video/webm\r\nContent-Length: "
           + QByteArray::number(body.size()) + "\r\n" + headers + "Connection: close\r\n\r\n"
           + body;
}

// Its arguments live in its frame: a lambda's captures would not outlive the call.
QCoro::Task<> keep(std::optional<std::optional<HttpHead>> *result,
                   QCoro::Task<std::optional<HttpHead>> asked)
{
    *result = co_await std::move(asked);
}

// What boundedFirstByte gives, run to its end.
std::optional<HttpHead> firstByte(QNetworkAccessManager &network, const QUrl &address,
                                  std::chrono::milliseconds limit = 5s,
                                  QList<std::pair<QByteArray, QByteArray>> headers = {})
{
    std::optional<std::optional<HttpHead>> result;
    keep(&result, boundedFirstByte(network, address, headers, limit));
    if (!QTest::qWaitFor([&] { return result.has_value(); }, 20000))
        qFatal("boundedFirstByte never completed");
    return *result;
}

} // namespace

// Why a direct file or stream failed, told from what the page said and what its server
// answered the app; and the app's question to that server.
class TestFailureCause : public QObject {
    Q_OBJECT

private slots:
    void fromThePage_data();
    void fromThePage();
    void fromTheServer_data();
    void fromTheServer();
    void whatIsAskedOfTheServer_data();
    void whatIsAskedOfTheServer();
    void theServerIsAsked_data();
    void theServerIsAsked();
    void theRequestIsTheEngines();
    void aServerThatNeverAnswersIsGivenUp();
};

void TestFailureCause::fromThePage_data()
{
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("cause");
    QTest::newRow("404") << u"http_404"_s << u"not_found"_s;
    QTest::newRow("410") << u"http_410"_s << u"not_found"_s;
    QTest::newRow("403") << u"http_403"_s << u"refused"_s;
    QTest::newRow("401") << u"http_401"_s << u"refused"_s;
    QTest::newRow("503") << u"http_503"_s << u"server"_s;
    QTest::newRow("a status that is no error") << u"http_200"_s << u"http_200"_s;
    QTest::newRow("not a status") << u"http_4o4"_s << u"http_4o4"_s;
    QTest::newRow("too long a status") << u"http_4040"_s << u"http_4040"_s;
    QTest::newRow("the platforms' reasons") << u"unavailable"_s << u"unavailable"_s;
    QTest::newRow("format") << u"format"_s << u"format"_s;
}

// An error status that the page saw is told by what it means; its other reasons as they are.
void TestFailureCause::fromThePage()
{
    QFETCH(QString, reason);
    QFETCH(QString, cause);
    QCOMPARE(pageFailureCause(reason), cause);
}

void TestFailureCause::fromTheServer_data()
{
    QTest::addColumn<QString>("reason");  // the page's
    QTest::addColumn<std::optional<HttpHead>>("answer");
    QTest::addColumn<bool>("stream");
    QTest::addColumn<QString>("cause");

    const std::optional<HttpHead> none;
    QTest::newRow("a file, not reached") << u"format"_s << none << false << u"network"_s;
    QTest::newRow("a stream, not reached") << u"network"_s << none << true << u"network"_s;
    QTest::newRow("a file, 404") << u"format"_s << answered(404) << false << u"not_found"_s;
    QTest::newRow("a file, 410") << u"format"_s << answered(410) << false << u"not_found"_s;
    QTest::newRow("a stream, 404 without CORS") << u"network"_s << answered(404) << true
                                                << u"not_found"_s;
    QTest::newRow("a file, 403") << u"format"_s << answered(403) << false << u"refused"_s;
    QTest::newRow("a file, 401") << u"network"_s << answered(401) << false << u"refused"_s;
    QTest::newRow("a file, 451") << u"format"_s << answered(451) << false << u"refused"_s;
    QTest::newRow("a file, 500") << u"format"_s << answered(500) << false << u"server"_s;
    QTest::newRow("a file, 503") << u"network"_s << answered(503) << false << u"server"_s;
    QTest::newRow("an empty file: no first byte (416)") << u"format"_s << answered(416) << false
                                                       << u"format"_s;
    QTest::newRow("a file that is there, without CORS") << u"format"_s << answered(200) << false
                                                        << u"format"_s;
    QTest::newRow("a file that is there, the network failed")
        << u"network"_s << answered(206) << false << u"network"_s;
    QTest::newRow("a redirect not followed") << u"format"_s << answered(301) << false
                                             << u"format"_s;
    QTest::newRow("a stream without CORS") << u"network"_s << answered(200) << true
                                           << u"no_cors"_s;
    QTest::newRow("a stream without CORS, its part") << u"network"_s << answered(206) << true
                                                     << u"no_cors"_s;
    QTest::newRow("a stream for another origin") << u"network"_s
                                                 << answered(200, "https://example.org") << true
                                                 << u"no_cors"_s;
    QTest::newRow("a stream for two origins at once") << u"network"_s << answered(200, "*, *")
                                                      << true << u"no_cors"_s;
    QTest::newRow("a stream for every origin") << u"network"_s << answered(200, "*") << true
                                               << u"network"_s;
    QTest::newRow("a stream for the page's origin")
        << u"format"_s << answered(200, pageOrigin.toUtf8()) << true << u"format"_s;
}

// Not reached, an error status, a stream the page may not read, else the page's own word.
void TestFailureCause::fromTheServer()
{
    QFETCH(QString, reason);
    QFETCH(std::optional<HttpHead>, answer);
    QFETCH(bool, stream);
    QFETCH(QString, cause);
    QCOMPARE(serverFailureCause(reason, answer, stream, pageOrigin), cause);
}

void TestFailureCause::whatIsAskedOfTheServer_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("stream");

    QTest::newRow("a file the engine could not play") << u"https://cdn.example/a.webm"_s
                                                      << u"format"_s << true << false;
    QTest::newRow("a file whose network failed") << u"https://cdn.example/a.mp4"_s
                                                 << u"network"_s << true << false;
    QTest::newRow("a stream") << u"https://cdn.example/live/a.m3u8?token=1"_s << u"network"_s
                              << true << true;
    QTest::newRow("a stream, its name in capitals") << u"https://cdn.example/A.M3U8"_s
                                                    << u"format"_s << true << true;
    QTest::newRow("a status the page saw") << u"https://cdn.example/a.m3u8"_s << u"http_404"_s
                                           << false << true;
    QTest::newRow("a file that refused to start") << u"https://cdn.example/a.webm"_s
                                                  << u"autoplay_refused"_s << false << false;
    QTest::newRow("YouTube") << u"https://youtu.be/dQw4w9WgXcQ"_s << u"format"_s << false << false;
    QTest::newRow("TikTok") << u"https://www.tiktok.com/@a/video/7312345678901234567"_s
                            << u"network"_s << false << false;
}

// Only a direct file's or stream's server is asked, and only what the page could not tell.
void TestFailureCause::whatIsAskedOfTheServer()
{
    QFETCH(QString, link);
    QFETCH(QString, reason);
    QFETCH(bool, asked);
    QFETCH(bool, stream);
    const ParsedLink parsed = parseLink(link);
    QCOMPARE(asksServer(parsed, reason), asked);
    QCOMPARE(isStream(parsed), stream);
}

void TestFailureCause::theServerIsAsked_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("path");
    QTest::addColumn<std::optional<HttpHead>>("head");

    QTest::newRow("404") << reply("404 Not Found") << u"/answer"_s << answered(404);
    QTest::newRow("403, for every origin") << reply("403 Forbidden", "Access-Control-Allow-Origin: *\r\n")
                                           << u"/answer"_s << answered(403, "*");
    QTest::newRow("503") << reply("503 Service Unavailable") << u"/answer"_s << answered(503);
    QTest::newRow("its first byte") << reply("206 Partial Content", "Content-Range: bytes 0-0/9\r\n", "x")
                                    << u"/answer"_s << answered(206);
    // The whole of a large video, from a server that ignores the range: only its head is read.
    QTest::newRow("200 without CORS, the whole video")
        << reply("200 OK", {}, QByteArray(8 << 20, 'v')) << u"/answer"_s << answered(200);
    QTest::newRow("a redirect to a 404") << reply("404 Not Found") << u"/redirect"_s
                                         << answered(404);
}

// The head of what a real server answers on loopback, however much follows it.
void TestFailureCause::theServerIsAsked()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, path);
    QFETCH(std::optional<HttpHead>, head);
    ScriptedServer server(reply);
    QNetworkAccessManager network;
    QElapsedTimer clock;
    clock.start();
    const std::optional<HttpHead> got = firstByte(network, server.url(path));
    QVERIFY(got);
    QCOMPARE(got->status, head->status);
    QCOMPARE(got->allowOrigin, head->allowOrigin);
    QCOMPARE(got->contentType, head->contentType);
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
}

// What the server sees: a GET for the first byte with the headers given, no cookie of the
// app's; and nothing at all when nothing listens.
void TestFailureCause::theRequestIsTheEngines()
{
    ScriptedServer server(reply("404 Not Found"));
    QNetworkAccessManager network;
    network.cookieJar()->insertCookie(QNetworkCookie("session", "secret"));
    const QList<std::pair<QByteArray, QByteArray>> headers =
        askingHeaders(server.url(u"/answer"_s), pageOrigin, true);
    QCOMPARE(headers, (QList<std::pair<QByteArray, QByteArray>>{
                          {"Referer", pageOrigin.toUtf8() + '/'}, {"Origin", pageOrigin.toUtf8()}}));
    QVERIFY(firstByte(network, server.url(u"/answer"_s), 5s, headers));
    QCOMPARE(server.heads.size(), 1);
    const QByteArray head = server.heads.first();
    QVERIFY2(head.startsWith("GET /answer HTTP/1.1\r\n"), head.constData());
    for (const QByteArray line : {QByteArray("\r\nRange: bytes=0-0"),
                                  "\r\nReferer: " + pageOrigin.toUtf8() + '/',
                                  "\r\nOrigin: " + pageOrigin.toUtf8()})
        QVERIFY2(head.contains(line), head.constData());
    QVERIFY2(!head.contains("secret"), head.constData());

    // From a secure page no Referer goes to a plain http address, and a file has no Origin.
    QCOMPARE(askingHeaders(QUrl(u"http://cdn.example/a.webm"_s), u"https://player.example"_s, false),
             (QList<std::pair<QByteArray, QByteArray>>{}));

    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const QUrl nowhere(u"http://127.0.0.1:%1/a.webm"_s.arg(closed.serverPort()));
    closed.close();
    QCOMPARE(firstByte(network, nowhere).has_value(), false);
}

// A server that takes the request and says nothing is given up at the limit, as one that is
// not there.
void TestFailureCause::aServerThatNeverAnswersIsGivenUp()
{
    ScriptedServer server{QByteArray()};
    QNetworkAccessManager network;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(firstByte(network, server.url(u"/answer"_s), 300ms).has_value(), false);
    QVERIFY(clock.elapsed() >= 300);
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(server.heads.size(), 1);
}

QTEST_GUILESS_MAIN(TestFailureCause)
#include "tst_failure_cause.moc"
