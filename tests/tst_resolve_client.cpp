#include "links/resolve_client.h"

#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

using namespace std::chrono_literals;

// How the stand-in endpoint delivers its scripted reply.
enum class Delivery {
    whole,     // all at once, then it closes the connection
    trickled,  // the head at once, then the body a few bytes every 100 ms
    held,      // all at once, then it keeps the connection open
    refused,   // nothing listens on the port
};

namespace {

const QString shortLink = u"https://vm.tiktok.com/ZMabc123/"_s;
const QString fullAddress = u"https://www.tiktok.com/@quill/video/7301234567890123456"_s;
const QString videoId = u"7301234567890123456"_s;
constexpr int waitBound = 20000;  // ms; only reached when the resolver hangs

QByteArray httpReply(const QByteArray &status, const QByteArray &contentType,
                     const QByteArray &body, qsizetype declaredLength = -1)
{
    QByteArray reply = "HTTP/1.1 " + status + "\r\n";
    if (!contentType.isEmpty())
        reply += "Content-Type: " + contentType + "\r\n";
    reply += "Content-Length: "
             + QByteArray::number(declaredLength < 0 ? body.size() : declaredLength) + "\r\n";
    return reply + "Connection: close\r\n\r\n" + body;
}

QByteArray jsonReply(const QByteArray &body, const QByteArray &status = "200 OK")
{
    return httpReply(status, "application/json", body);
}

const QByteArray usefulBody = R"({"title": "ignored", "url": ")" + fullAddress.toUtf8() + R"("})";

// The endpoint on 127.0.0.1: records the head (request line and headers) of every request and
// answers each with the same scripted bytes.
class ScriptedServer : public QObject {
public:
    ScriptedServer(QByteArray reply, Delivery delivery)
        : m_reply(std::move(reply)), m_delivery(delivery)
    {
        m_server.listen(QHostAddress::LocalHost);
        m_port = m_server.serverPort();
        if (delivery == Delivery::refused)
            m_server.close();
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                accept(socket);
        });
    }

    bool isReady() const { return m_port != 0; }
    QUrl endpoint() const { return QUrl(u"http://127.0.0.1:%1/resolve_link"_s.arg(m_port)); }

    QList<QByteArray> heads;

private:
    void accept(QTcpSocket *socket)
    {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            const qsizetype end = socket->peek(socket->bytesAvailable()).indexOf("\r\n\r\n");
            if (end < 0)
                return;
            heads.append(socket->read(end));
            socket->readAll();
            answer(socket);
        });
    }

    void answer(QTcpSocket *socket)
    {
        switch (m_delivery) {
        case Delivery::whole:
            socket->write(m_reply);
            socket->disconnectFromHost();
            break;
        case Delivery::held:
            socket->write(m_reply);
            break;
        case Delivery::trickled: {
            // Steady progress: the client never waits long for the next bytes.
            qsizetype sent = m_reply.indexOf("\r\n\r\n") + 4;
            socket->write(m_reply.first(sent));
            auto *timer = new QTimer(socket);
            connect(timer, &QTimer::timeout, socket, [this, socket, timer, sent]() mutable {
                socket->write(m_reply.mid(sent, 4));
                sent += 4;
                if (sent >= m_reply.size())
                    timer->stop();
            });
            timer->start(100ms);
            break;
        }
        case Delivery::refused:
            break;
        }
    }

    QTcpServer m_server;
    quint16 m_port = 0;
    QByteArray m_reply;
    Delivery m_delivery;
};

QByteArray requestLine(const QByteArray &head)
{
    return head.first(head.indexOf("\r\n"));
}

QByteArray headerLines(const QByteArray &head)
{
    return head.sliced(head.indexOf("\r\n"));
}

} // namespace

class TestLinkResolver : public QObject {
    Q_OBJECT

private slots:
    void requests_data();
    void requests();
    void sendsNoHeaderOfItsOwn();
    void replies_data();
    void replies();
};

void TestLinkResolver::requests_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("target");  // the request target the endpoint sees; empty: none

    QTest::newRow("full TikTok link") << fullAddress << QByteArray();
    QTest::newRow("Kelvin sign for k")
        << u"https://vm.ti\u212Atok.com/ZMabc123/"_s << QByteArray();
    QTest::newRow("short form inside another address")
        << u"https://example.com/?u=https://vm.tiktok.com/ZMabc123/"_s << QByteArray();
    QTest::newRow("vm")
        << shortLink << QByteArray("/resolve_link?url=https%3A%2F%2Fvm.tiktok.com%2FZMabc123%2F");
    QTest::newRow("vt over http")
        << u"http://vt.tiktok.com/ZSx/"_s
        << QByteArray("/resolve_link?url=http%3A%2F%2Fvt.tiktok.com%2FZSx%2F");
    QTest::newRow("tiktok.com/t/")
        << u"https://tiktok.com/t/ZTx/"_s
        << QByteArray("/resolve_link?url=https%3A%2F%2Ftiktok.com%2Ft%2FZTx%2F");
    QTest::newRow("www.tiktok.com/t/")
        << u"https://www.tiktok.com/t/ZTx/"_s
        << QByteArray("/resolve_link?url=https%3A%2F%2Fwww.tiktok.com%2Ft%2FZTx%2F");
    QTest::newRow("fb.watch") << u"https://fb.watch/aBc1/"_s
                              << QByteArray("/resolve_link?url=https%3A%2F%2Ffb.watch%2FaBc1%2F");
    QTest::newRow("reserved and non-ASCII characters")
        << u"https://vm.tiktok.com/Z/?a=1&b=caf\u00e9+%20#x;\U0001F600!~*'()_-."_s
        << QByteArray("/resolve_link?url=https%3A%2F%2Fvm.tiktok.com%2FZ%2F%3Fa%3D1%26b%3Dcaf%C3%A9"
                      "%2B%2520%23x%3B%F0%9F%98%80!~*'()_-.");
    QTest::newRow("after other words")
        << u"look at this https://vm.tiktok.com/ZMabc123/ now"_s
        << QByteArray("/resolve_link?url=https%3A%2F%2Fvm.tiktok.com%2FZMabc123%2F");
    QTest::newRow("capitals: the whole trimmed text")
        << u"\u00a0 HTTPS://VM.TIKTOK.COM/ZMABC/ from Ann\n"_s
        << QByteArray("/resolve_link?url=HTTPS%3A%2F%2FVM.TIKTOK.COM%2FZMABC%2F%20from%20Ann");
}

void TestLinkResolver::requests()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, target);

    ScriptedServer server(jsonReply(usefulBody), Delivery::whole);
    QVERIFY(server.isReady());
    QNetworkAccessManager network;
    ResolveClient resolver(network, server.endpoint());

    auto task = resolver.resolveAndParse(text);
    QTRY_VERIFY_WITH_TIMEOUT(task.isReady(), waitBound);
    const ParsedLink result = QCoro::waitFor(task);

    if (target.isEmpty()) {
        QCOMPARE(server.heads.size(), 0);
        const ParsedLink expected = parseLink(text);
        QCOMPARE(result.url, expected.url);
        QCOMPARE(result.platform, expected.platform);
        QCOMPARE(result.id, expected.id);
        return;
    }
    QCOMPARE(server.heads.size(), 1);
    QCOMPARE(requestLine(server.heads.first()), "GET " + target + " HTTP/1.1");
    QCOMPARE(result.url, fullAddress);
    QCOMPARE(result.platform, Platform::tiktok);
    QCOMPARE(result.id, videoId);
}

// Beyond its query, the request carries only what a plain GET carries; no cookie goes either
// way, although the manager's jar holds one and the reply sets another.
void TestLinkResolver::sendsNoHeaderOfItsOwn()
{
    const QByteArray reply = httpReply("200 OK", "application/json", usefulBody)
                                 .replace("\r\n\r\n", "\r\nSet-Cookie: b=2\r\n\r\n");
    ScriptedServer server(reply, Delivery::whole);
    QVERIFY(server.isReady());
    QNetworkAccessManager plainNetwork;
    const std::unique_ptr<QNetworkReply> plain(
        plainNetwork.get(QNetworkRequest(server.endpoint())));
    QTRY_VERIFY_WITH_TIMEOUT(plain->isFinished(), waitBound);

    QNetworkAccessManager network;
    network.cookieJar()->setCookiesFromUrl({QNetworkCookie("a", "1")}, server.endpoint());
    const QList<QNetworkCookie> jar = network.cookieJar()->cookiesForUrl(server.endpoint());
    QCOMPARE(jar.size(), 1);
    ResolveClient resolver(network, server.endpoint());

    auto task = resolver.resolveAndParse(shortLink);
    QTRY_VERIFY_WITH_TIMEOUT(task.isReady(), waitBound);
    QCOMPARE(QCoro::waitFor(task).url, fullAddress);

    QCOMPARE(server.heads.size(), 2);
    QCOMPARE(headerLines(server.heads[1]), headerLines(server.heads[0]));
    QCOMPARE(network.cookieJar()->cookiesForUrl(server.endpoint()), jar);
}

void TestLinkResolver::replies_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<Delivery>("delivery");
    QTest::addColumn<QString>("expectedUrl");  // the short link itself when left unresolved

    const QString cafe = u"https://www.tiktok.com/@caf\u00e9/video/7301234567890123456"_s;
    const auto cafeBody = [](const QByteArray &eAcute) {
        return R"({"url": "https://www.tiktok.com/@caf)" + eAcute
               + R"(/video/7301234567890123456"})";
    };
    const QByteArray cafeUtf8 = cafeBody("\xC3\xA9");
    const QByteArray cafeLatin1 = cafeBody("\xE9");

    QTest::newRow("useful") << jsonReply(usefulBody) << Delivery::whole << fullAddress;
    QTest::newRow("server error status, usable body")
        << jsonReply(usefulBody, "500 Internal Server Error") << Delivery::whole << fullAddress;
    QTest::newRow("not found status, usable body")
        << jsonReply(usefulBody, "404 Not Found") << Delivery::whole << fullAddress;
    QTest::newRow("array") << jsonReply("[" + usefulBody + "]") << Delivery::whole << shortLink;
    QTest::newRow("url missing") << jsonReply(R"({"link": ")" + fullAddress.toUtf8() + R"("})")
                                 << Delivery::whole << shortLink;
    QTest::newRow("url null") << jsonReply(R"({"url": null})") << Delivery::whole << shortLink;
    QTest::newRow("url a number") << jsonReply(R"({"url": 42})") << Delivery::whole << shortLink;
    QTest::newRow("url without scheme")
        << jsonReply(R"({"url": "www.tiktok.com/@quill/video/7301234567890123456"})")
        << Delivery::whole << shortLink;
    QTest::newRow("url with a capital scheme")
        << jsonReply(R"({"url": "HTTPS://www.tiktok.com/@quill/video/7301234567890123456"})")
        << Delivery::whole << shortLink;
    QTest::newRow("not JSON") << httpReply("200 OK", "text/html", "<p>" + usefulBody + "</p>")
                              << Delivery::whole << shortLink;

    QTest::newRow("JSON without charset: UTF-8")
        << httpReply("200 OK", "application/json", cafeUtf8) << Delivery::whole << cafe;
    QTest::newRow("ISO-8859-1 declared")
        << httpReply("200 OK", "application/json; charset=ISO-8859-1", cafeLatin1)
        << Delivery::whole << cafe;
    QTest::newRow("UTF-8 declared, quoted, on text")
        << httpReply("200 OK", "text/plain; Charset=\"utf-8\"", cafeUtf8) << Delivery::whole
        << cafe;
    QTest::newRow("text without charset: ISO-8859-1")
        << httpReply("200 OK", "text/plain", cafeUtf8) << Delivery::whole
        << u"https://www.tiktok.com/@caf\u00c3\u00a9/video/7301234567890123456"_s;
    QTest::newRow("no content type: ISO-8859-1")
        << httpReply("200 OK", "", cafeLatin1) << Delivery::whole << cafe;
    QTest::newRow("undecodable charset: ISO-8859-1")
        << httpReply("200 OK", "application/json; charset=windows-1252", cafeLatin1)
        << Delivery::whole << cafe;
    QTest::newRow("charset named as Qt names the system's: ISO-8859-1")
        << httpReply("200 OK", "application/json; charset=Locale", cafeLatin1)
        << Delivery::whole << cafe;
    QTest::newRow("malformed in the declared charset")
        << httpReply("200 OK", "application/json; charset=utf-8", cafeLatin1) << Delivery::whole
        << shortLink;
    // The decoder kept the cut-off bytes for more to come, and read the rest as whole.
    QTest::newRow("UTF-8 sequence cut off at the end")
        << httpReply("200 OK", "application/json", usefulBody + "\xE2\x82") << Delivery::whole
        << shortLink;
    QTest::newRow("UTF-16 with an odd byte at the end")
        << httpReply("200 OK", "application/json; charset=utf-16le",
                     QByteArray(reinterpret_cast<const char *>(QString::fromUtf8(usefulBody).utf16()),
                                usefulBody.size() * 2) + 'x')
        << Delivery::whole << shortLink;

    QTest::newRow("refused") << QByteArray() << Delivery::refused << shortLink;
    QTest::newRow("closed before the body ends")
        << httpReply("200 OK", "application/json", usefulBody, usefulBody.size() + 10)
        << Delivery::whole << shortLink;
    QTest::newRow("silent past the limit") << QByteArray() << Delivery::held << shortLink;
    QTest::newRow("body unfinished at the limit")
        << httpReply("200 OK", "application/json", usefulBody, usefulBody.size() + 10)
        << Delivery::held << shortLink;
    QTest::newRow("trickling past the limit")
        << jsonReply(usefulBody) << Delivery::trickled << shortLink;
}

void TestLinkResolver::replies()
{
    QFETCH(QByteArray, reply);
    QFETCH(Delivery, delivery);
    QFETCH(QString, expectedUrl);

    ScriptedServer server(reply, delivery);
    QVERIFY(server.isReady());
    QNetworkAccessManager network;
    // Rows that run into the deadline get a short one; the others keep the default.
    const bool runsIntoDeadline = delivery == Delivery::held || delivery == Delivery::trickled;
    ResolveClient resolver(network, server.endpoint(),
                          runsIntoDeadline ? 300ms : ResolveClient::defaultLimit);

    auto task = resolver.resolveAndParse(shortLink);
    QTRY_VERIFY_WITH_TIMEOUT(task.isReady(), waitBound);
    const ParsedLink result = QCoro::waitFor(task);

    QCOMPARE(server.heads.size(), delivery == Delivery::refused ? 0 : 1);
    QCOMPARE(result.url, expectedUrl);
    const bool resolved = expectedUrl != shortLink;
    QCOMPARE(result.platform, resolved ? Platform::tiktok : Platform::unknown);
    QCOMPARE(result.id, resolved ? std::optional(videoId) : std::nullopt);
}

QTEST_GUILESS_MAIN(TestLinkResolver)
#include "tst_resolve_client.moc"
