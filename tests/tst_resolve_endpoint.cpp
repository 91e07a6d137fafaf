#include "links/resolve_client.h"
#include "service/quillmoor_service.h"
#include "support/redirect_stand_in.h"
#include "support/fixtures.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QSslKey>
#include <QTest>
#include <sys/socket.h>

using namespace Qt::StringLiterals;

using namespace std::chrono_literals;
using Answer = RedirectStandIn::Answer;
using Answers = QHash<QByteArray, Answer>;
using Hosts = QHash<QString, QList<QHostAddress>>;

// QTest columns need registered metatypes. The aliases also keep the comma of QHash<QByteArray,
// Answer> out of the macro, which would take it as a second argument.
Q_DECLARE_METATYPE(Answers)
Q_DECLARE_METATYPE(Hosts)

namespace {

constexpr int waitBound = 20000;  // ms; only reached when something hangs
// Has to be an address the endpoint does not treat as a short link: resolution ends on reaching
// it, without a fetch. The digits at its end are the id that appClientExpandsThroughTheServer
// expects.
const QString fullAddress = u"https://www.tiktok.com/@quill/video/7301234567890123456"_s;
const QHostAddress loopback = QHostAddress::LocalHost;
const QHostAddress privateAddress(u"10.0.0.7"_s);

// The short-link hosts, all on the stand-in's loopback address.
Hosts onLoopback()
{
    // A host missing from this table resolves to an empty address list, because the lookup in
    // upstreamTo uses QHash::value.
    Hosts hosts;
    for (const char *host :
         {"vm.tiktok.com", "vt.tiktok.com", "tiktok.com", "www.tiktok.com", "fb.watch"})
        hosts.insert(QString::fromLatin1(host), {loopback});
    return hosts;
}

// The tests' own guard: loopback is where the stand-ins are, 10.0.0.0/8 stands for what is
// forbidden.
bool isPrivate(const QHostAddress &address)
{
    return address.isInSubnet(QHostAddress::parseSubnet(u"10.0.0.0/8"_s));
}

ResolveUpstream upstreamTo(const RedirectStandIn &standIn, const Hosts &hosts = onLoopback())
{
    ResolveUpstream upstream;
    // The table is captured by value, since the default argument is a temporary that is gone once
    // upstreamTo returns, while the service calls the lookup later. done runs before the lookup
    // returns, so these tests also cover an answer that arrives synchronously.
    upstream.lookup = [hosts](const QString &host, QObject *,
                              std::function<void(const QList<QHostAddress> &)> done) {
        done(hosts.value(host));
    };
    upstream.isForbidden = isPrivate;
    upstream.httpPort = standIn.port();
    return upstream;
}

// What the service answered. A body that is not a JSON object leaves `body` empty, so comparisons
// with an expected object fail instead of crashing.
struct Reply {
    int status = 0;  // 0: no reply came
    QByteArray contentType;
    QJsonObject body;
};

// GET /resolve_link with the query as given.
Reply askWithQuery(const QuillmoorService &server, const QString &query)
{
    // Declared before the reply so that it is destroyed after it, as locals go in reverse order.
    QNetworkAccessManager network;
    QUrl url = server.baseUrl();
    url.setPath(u"/resolve_link"_s);
    url.setQuery(query, QUrl::TolerantMode);
    const std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(url)));
    // qWaitFor runs the event loop while it waits, which the request needs in order to progress.
    // Error statuses such as 400 or 502 finish the reply as well, so their bodies can be read
    // below; only a timeout yields the empty Reply with status 0.
    if (!QTest::qWaitFor([&] { return reply->isFinished(); }, waitBound))
        return {};
    return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
            reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(),
            QJsonDocument::fromJson(reply->readAll()).object()};
}

// As the app asks: the link percent-encoded as a URI component.
Reply ask(const QuillmoorService &server, const QString &link)
{
    return askWithQuery(server,
                        u"url="_s + QString::fromLatin1(QUrl::toPercentEncoding(link, "!*'()")));
}

// A file that cannot be opened gives empty bytes, not an error. For the certificate, the count in
// initTestCase catches that.
QByteArray fixture(const char *name)
{
    QFile file(fixturePath(QString::fromLatin1(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestResolveEndpoint : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void redirectStatuses_data();
    void redirectStatuses();
    void follows_data();
    void follows();
    void refusesWithoutFetching_data();
    void refusesWithoutFetching();
    void forbiddenAddresses_data();
    void forbiddenAddresses();
    void defaultGuard_data();
    void defaultGuard();
    void deadline_data();
    void deadline();
    void clientGoneBeforeTheAnswer();
    void limitsResolutionsUnderWay();
    void keepsResolvedLinks_data();
    void keepsResolvedLinks();
    void failuresAreNotKept();
    void followsOverTls_data();
    void followsOverTls();
    void appClientExpandsThroughTheServer();
};

void TestResolveEndpoint::initTestCase()
{
    // The TLS stand-in's certificate, trusted as if a public authority had issued it.
    const QList<QSslCertificate> certificates =
        QSslCertificate::fromData(fixture("short-link-host.crt"));
    // An unreadable or malformed fixture yields no certificate. Failing here makes QTest skip the
    // test functions, instead of leaving the TLS rows to fail for a less obvious reason.
    QCOMPARE(certificates.size(), 1);
    QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
    trusting.addCaCertificates(certificates);
    // Process-wide, and it applies only to sockets and configurations created afterwards, hence
    // its place before the tests. followsOverTls also starts from this default.
    QSslConfiguration::setDefaultConfiguration(trusting);
}

void TestResolveEndpoint::redirectStatuses_data()
{
    QTest::addColumn<int>("status");
    for (const int status : {301, 302, 303, 307, 308})
        QTest::addRow("%d", status) << status;
}

// Each redirect status leads to its Location; the request went to the checked address with
// the short link's own host named in Host.
void TestResolveEndpoint::redirectStatuses()
{
    QFETCH(int, status);

    RedirectStandIn standIn;
    standIn.answers.insert("vm.tiktok.com/ZMabc123/", {status, fullAddress.toUtf8()});
    QuillmoorService server(upstreamTo(standIn));
    QVERIFY(server.listen());

    const Reply reply = ask(server, u"http://vm.tiktok.com/ZMabc123/"_s);

    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.contentType, "application/json");
    QCOMPARE(reply.body, QJsonObject({{u"url"_s, fullAddress}}));
    // Checked before first() is called, which requires a non-empty list.
    QCOMPARE(standIn.heads.size(), 1);
    const QList<QByteArray> lines = standIn.heads.first().split('\n');
    QCOMPARE(lines.first().trimmed(), "GET /ZMabc123/ HTTP/1.1");
    QVERIFY(lines.contains("Host: vm.tiktok.com\r"));
}

void TestResolveEndpoint::follows_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<Answers>("answers");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("url");            // the answer's "url"; empty: an error
    QTest::addColumn<QByteArrayList>("fetched");  // host and target of every upstream request

    const QByteArray full = fullAddress.toUtf8();
    // Builds `hops` short links in a row, the last one leading to the full address. chain(3) gives
    // /1 to /2, /2 to /3 and /3 to fullAddress, so following it to the end takes three requests.
    const auto chain = [&](int hops) {
        Answers answers;
        for (int hop = 1; hop < hops; ++hop)
            answers.insert("vm.tiktok.com/" + QByteArray::number(hop),
                           {302, "/" + QByteArray::number(hop + 1)});
        answers.insert("vm.tiktok.com/" + QByteArray::number(hops), {301, full});
        return answers;
    };
    // The requests expected for the first `hops` links of a chain, in order: hopsFetched(2) is
    // vm.tiktok.com/1, then vm.tiktok.com/2.
    const auto hopsFetched = [](int hops) {
        QByteArrayList fetched;
        for (int hop = 1; hop <= hops; ++hop)
            fetched.append("vm.tiktok.com/" + QByteArray::number(hop));
        return fetched;
    };

    QTest::newRow("relative Location off the short form")
        << u"http://www.tiktok.com/t/ZTabc/"_s
        << Answers{{"www.tiktok.com/t/ZTabc/", {301, "/@quill/video/7301234567890123456?lang=en"}}}
        << 200 << u"http://www.tiktok.com/@quill/video/7301234567890123456?lang=en"_s
        << QByteArrayList{"www.tiktok.com/t/ZTabc/"};
    // "b" is resolved against /a and becomes /b on the same host, which is again a short link and
    // so takes a second request.
    QTest::newRow("relative Location on a short-link host")
        << u"http://vm.tiktok.com/a"_s
        << Answers{{"vm.tiktok.com/a", {302, "b"}}, {"vm.tiktok.com/b", {301, full}}} << 200
        << fullAddress << QByteArrayList{"vm.tiktok.com/a", "vm.tiktok.com/b"};
    // The capitals in Location must not hide that this is a short-link host; the request is
    // recorded with the host in lower case.
    QTest::newRow("from one short-link host to another")
        << u"http://fb.watch/x1/"_s
        << Answers{{"fb.watch/x1/", {301, "http://VT.TIKTOK.COM/y2/"}},
                   {"vt.tiktok.com/y2/", {307, full}}}
        << 200 << fullAddress << QByteArrayList{"fb.watch/x1/", "vt.tiktok.com/y2/"};
    // "//example.com/v" takes its scheme from the link that redirected. example.com is not in the
    // host table and needs no address, because the final target is not looked up or fetched.
    QTest::newRow("scheme-relative Location")
        << u"http://vm.tiktok.com/a"_s << Answers{{"vm.tiktok.com/a", {301, "//example.com/v"}}}
        << 200 << u"http://example.com/v"_s << QByteArrayList{"vm.tiktok.com/a"};
    // Together with the next row this fixes the limit at six requests. In chain(6), five redirects
    // lead to another short link and the sixth response gives the full address. In chain(7), the
    // sixth response still names a short link, /7, which must not be requested.
    QTest::newRow("five redirects")
        << u"http://vm.tiktok.com/1"_s << chain(6) << 200 << fullAddress << hopsFetched(6);
    QTest::newRow("six redirects")
        << u"http://vm.tiktok.com/1"_s << chain(7) << 502 << QString() << hopsFetched(6);
    // Ends at the second sight of /a after two requests, well before the limit of six would stop
    // it.
    QTest::newRow("loop")
        << u"http://vm.tiktok.com/a"_s
        << Answers{{"vm.tiktok.com/a", {302, "/b"}}, {"vm.tiktok.com/b", {302, "/a"}}} << 502
        << QString() << QByteArrayList{"vm.tiktok.com/a", "vm.tiktok.com/b"};
    QTest::newRow("to itself")
        << u"http://vm.tiktok.com/a"_s
        << Answers{{"vm.tiktok.com/a", {301, "http://vm.tiktok.com/a"}}} << 502 << QString()
        << QByteArrayList{"vm.tiktok.com/a"};
    QTest::newRow("to ftp") << u"http://vm.tiktok.com/a"_s
                            << Answers{{"vm.tiktok.com/a", {301, "ftp://vm.tiktok.com/a"}}} << 502
                            << QString() << QByteArrayList{"vm.tiktok.com/a"};
    QTest::newRow("to javascript") << u"http://vm.tiktok.com/a"_s
                                   << Answers{{"vm.tiktok.com/a", {302, "javascript:alert(1)"}}}
                                   << 502 << QString() << QByteArrayList{"vm.tiktok.com/a"};
    QTest::newRow("redirect without Location")
        << u"http://vm.tiktok.com/a"_s << Answers{{"vm.tiktok.com/a", {301, {}}}} << 502
        << QString() << QByteArrayList{"vm.tiktok.com/a"};
    // A 200 without a redirect makes the short link its own answer. The fragment is dropped both
    // from the request and from the returned address, while the query stays.
    QTest::newRow("short link answering for itself")
        << u"http://fb.watch/v/?x=1#top"_s << Answers{{"fb.watch/v/?x=1", {200, {}}}} << 200
        << u"http://fb.watch/v/?x=1"_s << QByteArrayList{"fb.watch/v/?x=1"};
    // An HTTP request target must begin with a slash, so the empty path is sent as "/" ahead of
    // the query.
    QTest::newRow("query without a path")
        << u"http://fb.watch?v=1"_s << Answers{{"fb.watch/?v=1", {302, full}}} << 200
        << fullAddress << QByteArrayList{"fb.watch/?v=1"};
    QTest::newRow("not found") << u"http://vm.tiktok.com/gone"_s << Answers{} << 502 << QString()
                               << QByteArrayList{"vm.tiktok.com/gone"};
    // With status 0 the third member is the raw text of the response, which allows heads that are
    // not well-formed HTTP.
    QTest::newRow("not HTTP")
        << u"http://vm.tiktok.com/a"_s
        << Answers{{"vm.tiktok.com/a", {0, {}, "SSH-2.0-OpenSSH_9.2\r\n\r\n"}}} << 502
        << QString() << QByteArrayList{"vm.tiktok.com/a"};
    // The padding line is 10 bytes, so 2000 of them make 20000, past 16384. The Location after
    // them would lead to the full address; the 502 shows that reading stopped before it was used.
    QTest::newRow("head past 16 KiB")
        << u"http://vm.tiktok.com/a"_s
        << Answers{{"vm.tiktok.com/a",
                    {0, {}, "HTTP/1.1 301 Moved\r\n" + QByteArray("X-Pad: y\r\n").repeated(2000)
                                + "Location: " + full + "\r\n\r\n"}}}
        << 502 << QString() << QByteArrayList{"vm.tiktok.com/a"};
    // Also covers an HTTP/1.0 status line and spaces around the value, which must not end up in
    // the returned address.
    QTest::newRow("header names in any case")
        << u"http://vm.tiktok.com/a"_s
        << Answers{{"vm.tiktok.com/a",
                    {0, {}, "HTTP/1.0 302 Found\r\nlOcAtIoN:  " + full + " \r\n\r\n"}}}
        << 200 << fullAddress << QByteArrayList{"vm.tiktok.com/a"};
    // Sent raw, the line break would end the request line and turn the rest into a header of its
    // own. It has to stay within the path as %0D%0A, with the space as %20.
    QTest::newRow("line breaks in the link, sent encoded")
        << u"http://vm.tiktok.com/a\r\nX-Injected: 1"_s
        << Answers{{"vm.tiktok.com/a%0D%0AX-Injected:%201", {301, full}}} << 200 << fullAddress
        << QByteArrayList{"vm.tiktok.com/a%0D%0AX-Injected:%201"};
    const QString longest =
        u"http://vm.tiktok.com/"_s.leftJustified(ResolveEndpoint::maxLinkLength, u'z');
    QTest::newRow("link at the length limit")
        << longest << Answers{{longest.sliced(7).toLatin1(), {301, full}}} << 200 << fullAddress
        << QByteArrayList{longest.sliced(7).toLatin1()};
}

void TestResolveEndpoint::follows()
{
    QFETCH(QString, link);
    QFETCH(Answers, answers);
    QFETCH(int, status);
    QFETCH(QString, url);
    QFETCH(QByteArrayList, fetched);

    RedirectStandIn standIn;
    standIn.answers = answers;
    QuillmoorService server(upstreamTo(standIn));
    QVERIFY(server.listen());

    const Reply reply = ask(server, link);

    QCOMPARE(reply.status, status);
    QCOMPARE(reply.contentType, "application/json");
    // The wording of an error is left open; only its presence as a string is required.
    if (url.isEmpty())
        QVERIFY(reply.body.value(u"error").isString());
    else
        QCOMPARE(reply.body, QJsonObject({{u"url"_s, url}}));
    // Order and repeats count here, so an extra request after the answer was known would show.
    QCOMPARE(standIn.asked, fetched);
}

void TestResolveEndpoint::refusesWithoutFetching_data()
{
    QTest::addColumn<QString>("query");

    const QString encoded = u"url=http%3A%2F%2Fvm.tiktok.com%2F"_s;
    QTest::newRow("no url") << QString();
    QTest::newRow("another key") << u"link=http%3A%2F%2Fvm.tiktok.com%2Fa"_s;
    QTest::newRow("empty url") << u"url="_s;
    QTest::newRow("one past the length limit")
        << encoded + QString(ResolveEndpoint::maxLinkLength + 1 - 21, u'z');
    QTest::newRow("full TikTok link") << u"url=https%3A%2F%2Fwww.tiktok.com%2F%40a%2Fvideo%2F1"_s;
    QTest::newRow("tiktok.com without /t/") << u"url=http%3A%2F%2Ftiktok.com%2Fa"_s;
    QTest::newRow("short host as a prefix of another")
        << u"url=http%3A%2F%2Ffb.watch.example.net%2Fa"_s;
    QTest::newRow("short host as a subdomain")
        << u"url=http%3A%2F%2Fvm.tiktok.com.example.net%2F"_s;
    // %40 decodes to '@', so vm.tiktok.com is only the user name and the host is example.net. A
    // check on how the text begins would let it through.
    QTest::newRow("short host as user info")
        << u"url=http%3A%2F%2Fvm.tiktok.com%40example.net%2Fa"_s;
    QTest::newRow("with a port") << u"url=http%3A%2F%2Fvm.tiktok.com%3A8080%2Fa"_s;
    QTest::newRow("ftp") << u"url=ftp%3A%2F%2Fvm.tiktok.com%2Fa"_s;
    // The endpoint takes a bare link only. Finding a link within text is left to the client, as
    // appClientExpandsThroughTheServer shows.
    QTest::newRow("words before") << u"url=see%20http%3A%2F%2Fvm.tiktok.com%2Fa"_s;
}

void TestResolveEndpoint::refusesWithoutFetching()
{
    QFETCH(QString, query);

    RedirectStandIn standIn;
    // Any request that did get through would receive a valid redirect, so a 400 can only come from
    // the check of the query.
    standIn.otherwise = {301, fullAddress.toUtf8()};
    QuillmoorService server(upstreamTo(standIn));
    QVERIFY(server.listen());

    const Reply reply = askWithQuery(server, query);

    QCOMPARE(reply.status, 400);
    QCOMPARE(reply.contentType, "application/json");
    QVERIFY(!reply.body.value(u"error").toString().isEmpty());
    // Counts connections and not just requests, so connecting without sending anything would fail
    // as well.
    QCOMPARE(standIn.connections, 0);
}

void TestResolveEndpoint::forbiddenAddresses_data()
{
    QTest::addColumn<Hosts>("hosts");
    QTest::addColumn<bool>("realGuard");
    QTest::addColumn<QByteArrayList>("fetched");

    Hosts mixed = onLoopback();
    // One forbidden address among several is enough to refuse the host, even though loopback alone
    // would have worked.
    mixed.insert(u"fb.watch"_s, {loopback, privateAddress});
    Hosts nowhere = onLoopback();
    nowhere.remove(u"fb.watch"_s);
    Hosts firstForbidden = onLoopback();
    firstForbidden.insert(u"vm.tiktok.com"_s, {privateAddress});

    QTest::newRow("first host forbidden") << firstForbidden << false << QByteArrayList{};
    QTest::newRow("next host also names a forbidden address")
        << mixed << false << QByteArrayList{"vm.tiktok.com/a"};
    QTest::newRow("next host without address")
        << nowhere << false << QByteArrayList{"vm.tiktok.com/a"};
    QTest::newRow("loopback under the real guard") << onLoopback() << true << QByteArrayList{};
}

// A host that leads anywhere forbidden is never connected to, at no hop.
void TestResolveEndpoint::forbiddenAddresses()
{
    QFETCH(Hosts, hosts);
    QFETCH(bool, realGuard);
    QFETCH(QByteArrayList, fetched);

    RedirectStandIn standIn;
    // Two short-link hosts in a row, so that the guard is tried at the first hop and again after a
    // redirect. With permitted addresses this chain would end in a 200.
    standIn.answers.insert("vm.tiktok.com/a", {301, "http://fb.watch/b"});
    standIn.answers.insert("fb.watch/b", {301, fullAddress.toUtf8()});
    ResolveUpstream upstream = upstreamTo(standIn, hosts);
    if (realGuard)
        upstream.isForbidden = isForbiddenAddress;
    QuillmoorService server(std::move(upstream));
    QVERIFY(server.listen());

    const Reply reply = ask(server, u"http://vm.tiktok.com/a"_s);

    QCOMPARE(reply.status, 502);
    QVERIFY(reply.body.value(u"error").isString());
    QCOMPARE(standIn.asked, fetched);
    // A connection opened to a refused host but left without a request would make this larger than
    // the number of fetches.
    QCOMPARE(standIn.connections, fetched.size());
}

void TestResolveEndpoint::defaultGuard_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("forbidden");

    const auto row = [](const char *address, bool forbidden) {
        QTest::newRow(address) << QString::fromLatin1(address) << forbidden;
    };
    for (const char *address :
         {"127.0.0.1", "127.255.0.9", "0.0.0.0", "0.1.2.3", "10.0.0.1", "10.255.255.255",
          "172.16.0.1", "172.31.255.255", "192.168.1.1", "100.64.0.1", "100.127.255.254",
          "169.254.169.254", "192.0.0.8", "192.0.2.1", "198.18.0.1", "198.51.100.1", "203.0.113.9",
          "224.0.0.1", "239.255.255.250", "240.0.0.1", "255.255.255.255", "::", "::1",
          "::127.0.0.1", "::ffff:127.0.0.1", "::ffff:10.1.2.3", "::ffff:169.254.169.254",
          "::ffff:192.168.0.1", "64:ff9b::7f00:1", "64:ff9b::a00:1", "64:ff9b:1::1", "fe80::1",
          "fe80::1%1", "fc00::1", "fd12:3456::1", "fec0::1", "ff02::1", "ff05::2", "100::1",
          "2001::1", "2001:db8::1", "2002:7f00:1::1", "3fff::1", "4000::1"})
        row(address, true);
    for (const char *address : {"8.8.8.8", "1.1.1.1", "172.32.0.1", "172.15.255.255", "100.128.0.1",
                                "192.169.0.1", "::ffff:8.8.8.8", "64:ff9b::808:808",
                                "2606:4700:4700::1111", "2a03:2880:f12f:83:face:b00c::25de"})
        row(address, false);
}

void TestResolveEndpoint::defaultGuard()
{
    QFETCH(QString, address);
    QFETCH(bool, forbidden);

    const QHostAddress parsed(address);
    // A mistyped row would parse to a null address and test the guard on something other than what
    // the row names.
    QVERIFY(!parsed.isNull());
    QCOMPARE(isForbiddenAddress(parsed), forbidden);
}

void TestResolveEndpoint::deadline_data()
{
    QTest::addColumn<bool>("silentLookup");
    QTest::newRow("upstream holds its answer") << false;
    QTest::newRow("lookup never answers") << true;
}

// Past the limit the client gets 504 and whatever was in flight is ended.
void TestResolveEndpoint::deadline()
{
    QFETCH(bool, silentLookup);

    RedirectStandIn standIn;
    standIn.answers.insert("vm.tiktok.com/a", {301, fullAddress.toUtf8()});
    standIn.hold();
    ResolveUpstream upstream = upstreamTo(standIn);
    // Far below waitBound, so the 504 arrives long before the test's own wait could give up.
    upstream.limit = 300ms;
    // This lookup drops its callback, so no address ever arrives and only the time limit can end
    // the resolution.
    if (silentLookup)
        upstream.lookup = [](const QString &, QObject *, auto) {};
    QuillmoorService server(std::move(upstream));
    QVERIFY(server.listen());

    const Reply reply = ask(server, u"http://vm.tiktok.com/a"_s);

    QCOMPARE(reply.status, 504);
    QVERIFY(reply.body.value(u"error").isString());
    QCOMPARE(standIn.connections, silentLookup ? 0 : 1);
    QTRY_COMPARE_WITH_TIMEOUT(standIn.openConnections(), 0, waitBound);
}

// Three clients wait for the same link. One leaves (resets its connection) before the upstream
// answers, and is not written to; one has closed its sending side after its request, which
// only means it asks nothing more: it is answered, then the connection closes; the third is
// answered. The link is kept for later asks.
void TestResolveEndpoint::clientGoneBeforeTheAnswer()
{
    RedirectStandIn standIn;
    standIn.answers.insert("vm.tiktok.com/a", {301, fullAddress.toUtf8()});
    standIn.hold();
    QuillmoorService server(upstreamTo(standIn));
    QVERIFY(server.listen());
    const QByteArray request = "GET /resolve_link?url=http%3A%2F%2Fvm.tiktok.com%2Fa HTTP/1.1\r\n"
                               "Host: 127.0.0.1\r\n\r\n";

    QTcpSocket leaving;
    leaving.connectToHost(server.baseUrl().host(), server.baseUrl().port());
    QVERIFY(leaving.waitForConnected(waitBound));
    leaving.write(request);
    // Waits until the first client's request has caused the fetch, so the two that follow ask for
    // a link already under way.
    QTRY_COMPARE_WITH_TIMEOUT(standIn.asked.size(), 1, waitBound);
    QTcpSocket halfClosed;
    QTcpSocket staying;
    for (QTcpSocket *client : {&halfClosed, &staying}) {
        client->connectToHost(server.baseUrl().host(), server.baseUrl().port());
        QVERIFY(client->waitForConnected(waitBound));
        client->write(request);
        // The request must leave Qt's write buffer before the shutdown below, which would
        // otherwise close the sending side with the request still unsent.
        QVERIFY(client->waitForBytesWritten(waitBound));
    }
    QCOMPARE(::shutdown(int(halfClosed.socketDescriptor()), SHUT_WR), 0);
    // Lingering switched on with a time of zero makes the close send a reset instead of an orderly
    // end, so the server can tell this client from the half-closed one.
    const linger reset{1, 0};
    ::setsockopt(int(leaving.socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    leaving.abort();
    standIn.release();

    QByteArray answer;
    // readAll empties the socket at each attempt, so the pieces are gathered in `answer` until the
    // address is complete.
    QTRY_VERIFY_WITH_TIMEOUT((answer += staying.readAll()).contains(fullAddress.toUtf8()),
                             waitBound);
    QVERIFY(answer.startsWith("HTTP/1.1 200 "));
    QByteArray halfClosedAnswer;
    // The comma expression collects data at each attempt but waits for the disconnect, which is
    // what proves that the server closes this connection after answering.
    QTRY_VERIFY_WITH_TIMEOUT((halfClosedAnswer += halfClosed.readAll(),
                              halfClosed.state() == QAbstractSocket::UnconnectedState),
                             waitBound);
    halfClosedAnswer += halfClosed.readAll();
    QVERIFY(halfClosedAnswer.startsWith("HTTP/1.1 200 "));
    QVERIFY(halfClosedAnswer.contains(fullAddress.toUtf8()));
    // One upstream request served all three clients, and the departure of the client that started
    // it did not end it for the others.
    QCOMPARE(standIn.asked.size(), 1);

    QCOMPARE(ask(server, u"http://vm.tiktok.com/a"_s).body[u"url"].toString(), fullAddress);
    QCOMPARE(standIn.asked.size(), 1);
}

// Past the number of links followed at once, a new link is turned away (503) without a fetch,
// and is taken again once those have ended.
void TestResolveEndpoint::limitsResolutionsUnderWay()
{
    RedirectStandIn standIn;
    standIn.otherwise = {301, fullAddress.toUtf8()};
    standIn.hold();
    QuillmoorService server(upstreamTo(standIn));
    QVERIFY(server.listen());

    std::vector<std::unique_ptr<QTcpSocket>> clients;
    for (int i = 0; i < ResolveEndpoint::maxResolutions; ++i) {
        auto &client = clients.emplace_back(std::make_unique<QTcpSocket>());
        client->connectToHost(server.baseUrl().host(), server.baseUrl().port());
        // Each client asks for a different link, because clients asking for the same one share a
        // single resolution and would fill only one place. The write may come before the
        // connection is up; QTcpSocket buffers it.
        client->write("GET /resolve_link?url=http%3A%2F%2Fvm.tiktok.com%2F" + QByteArray::number(i)
                      + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    }
    QTRY_COMPARE_WITH_TIMEOUT(standIn.asked.size(), ResolveEndpoint::maxResolutions, waitBound);

    const Reply busy = ask(server, u"http://vm.tiktok.com/one-more"_s);
    QCOMPARE(busy.status, 503);
    QVERIFY(busy.body.value(u"error").isString());
    QCOMPARE(standIn.asked.size(), ResolveEndpoint::maxResolutions);

    standIn.release();
    // Once a client has its answer, its resolution has ended, so after this loop the next ask
    // should find room.
    for (const auto &client : clients)
        QTRY_VERIFY_WITH_TIMEOUT(client->bytesAvailable() > 0, waitBound);
    QCOMPARE(ask(server, u"http://vm.tiktok.com/one-more"_s).status, 200);
}

void TestResolveEndpoint::keepsResolvedLinks_data()
{
    QTest::addColumn<QString>("again");
    // The forms in these rows name one resource: scheme and host ignore case, and a fragment is
    // not part of a request. A second fetch for any of them would mean they were kept under
    // separate keys.
    QTest::newRow("same link") << u"http://vm.tiktok.com/a"_s;
    QTest::newRow("capitals in scheme and host") << u"HTTP://VM.TikTok.com/a"_s;
    QTest::newRow("with a fragment") << u"http://vm.tiktok.com/a#t"_s;
}

void TestResolveEndpoint::keepsResolvedLinks()
{
    QFETCH(QString, again);

    RedirectStandIn standIn;
    standIn.answers.insert("vm.tiktok.com/a", {301, fullAddress.toUtf8()});
    QuillmoorService server(upstreamTo(standIn));
    QVERIFY(server.listen());

    QCOMPARE(ask(server, u"http://vm.tiktok.com/a"_s).body[u"url"].toString(), fullAddress);
    const Reply reply = ask(server, again);

    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.body, QJsonObject({{u"url"_s, fullAddress}}));
    QCOMPARE(standIn.asked.size(), 1);
}

// A failure may pass: the next ask tries again.
void TestResolveEndpoint::failuresAreNotKept()
{
    RedirectStandIn standIn;
    QuillmoorService server(upstreamTo(standIn));
    QVERIFY(server.listen());

    QCOMPARE(ask(server, u"http://vm.tiktok.com/a"_s).status, 502);
    standIn.answers.insert("vm.tiktok.com/a", {301, fullAddress.toUtf8()});
    const Reply reply = ask(server, u"http://vm.tiktok.com/a"_s);

    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.body[u"url"].toString(), fullAddress);
    // The second request shows that the 200 came from a new fetch and not from anything kept after
    // the 502.
    QCOMPARE(standIn.asked.size(), 2);
}

void TestResolveEndpoint::followsOverTls_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("fetched");

    // The certificate names vm.tiktok.com and www.tiktok.com.
    QTest::newRow("certificate for the host") << u"https://vm.tiktok.com/a"_s << 200 << 1;
    // Both hosts resolve to the same loopback address, so only the name check can tell them apart.
    // It fails during the handshake, before any HTTP request is sent, which is why zero requests
    // are expected.
    QTest::newRow("certificate for another host") << u"https://vt.tiktok.com/a"_s << 502 << 0;
}

// Over TLS the connection goes to the checked address, and the certificate must still be
// the short link's host's.
void TestResolveEndpoint::followsOverTls()
{
    QFETCH(QString, link);
    QFETCH(int, status);
    QFETCH(int, fetched);

    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(fixture("short-link-host.crt")));
    tls.setPrivateKey(QSslKey(fixture("short-link-host.key"), QSsl::Rsa));
    RedirectStandIn standIn(tls);
    standIn.otherwise = {301, fullAddress.toUtf8()};
    ResolveUpstream upstream = upstreamTo(standIn);
    // upstreamTo sets only httpPort, and an https link is fetched through this one.
    upstream.httpsPort = standIn.port();
    QuillmoorService server(std::move(upstream));
    QVERIFY(server.listen());

    const Reply reply = ask(server, link);

    QCOMPARE(reply.status, status);
    if (status == 200)
        QCOMPARE(reply.body[u"url"].toString(), fullAddress);
    QCOMPARE(standIn.asked.size(), fetched);
}

// The app's own client, pointed at the server, gets the full address and recognises it.
void TestResolveEndpoint::appClientExpandsThroughTheServer()
{
    RedirectStandIn standIn;
    standIn.answers.insert("vm.tiktok.com/ZMabc123/", {301, fullAddress.toUtf8()});
    QuillmoorService server(upstreamTo(standIn));
    QVERIFY(server.listen());
    QNetworkAccessManager network;
    const ResolveClient resolver(network, QUrl(server.baseUrl().toString() + u"/resolve_link"_s));

    // The words before the link would earn a 400 from the endpoint, so the client has to pick the
    // link out of the text before asking.
    auto task = resolver.resolveAndParse(u"look: http://vm.tiktok.com/ZMabc123/"_s);
    // Waits with a bound first; by the time QCoro::waitFor runs, the task is ready and it only
    // takes the result. On its own, waitFor would hang for as long as the task did.
    QTRY_VERIFY_WITH_TIMEOUT(task.isReady(), waitBound);
    const ParsedLink link = QCoro::waitFor(task);

    QCOMPARE(link.platform, Platform::tiktok);
    QCOMPARE(link.url, fullAddress);
    QCOMPARE(link.id, u"7301234567890123456"_s);
}

// Provides a QCoreApplication, whose event loop the sockets and timers need, without requiring a
// display.
QTEST_GUILESS_MAIN(TestResolveEndpoint)
#include "tst_resolve_endpoint.moc"
