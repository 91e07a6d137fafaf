#include "service/resolve_endpoint.h"

#include "core/links.h"

#include <QHostInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSslSocket>
#include <QTimer>
#include <QUrlQuery>
#include <algorithm>
#include <initializer_list>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A redirect's head is a few hundred bytes; anything past this is not one worth reading.
constexpr qsizetype maxHeadSize = 16 * 1024;
const QByteArray userAgent = QByteArrayLiteral("Mozilla/5.0 (compatible; Quillmoor link resolver)");

QList<QPair<QHostAddress, int>> subnets(std::initializer_list<const char *> texts)
{
    QList<QPair<QHostAddress, int>> list;
    for (const char *text : texts)
        list.append(QHostAddress::parseSubnet(QLatin1String(text)));
    return list;
}

enum StatusCode {
    ok = 200,
    badRequest = 400,
    badGateway = 502,
    serviceUnavailable = 503,
    gatewayTimeout = 504,
};

// What a client is told: its status and JSON body.
struct Outcome {
    StatusCode status;
    QJsonObject body;

    static Outcome resolved(const QString &address)
    {
        return {StatusCode::ok, {{u"url"_s, address}}};
    }
    static Outcome failed(StatusCode status, const QString &why)
    {
        return {status, {{u"error"_s, why}}};
    }
};

void send(HttpResponder &responder, const Outcome &outcome)
{
    HttpResponse response;
    response.status = outcome.status;
    response.contentType = "application/json";
    response.body = QJsonDocument(outcome.body).toJson(QJsonDocument::Compact);
    responder.respond(response);
}

bool isWebScheme(const QUrl &url)
{
    return url.scheme() == u"http" || url.scheme() == u"https";
}

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

bool isForbiddenAddress(const QHostAddress &address)
{
    static const QList<QPair<QHostAddress, int>> forbidden = subnets({
        // IPv4: this network, private, shared (CGNAT), loopback, link-local, protocol
        // assignments, documentation, 6to4 relays, benchmarking, multicast, reserved, broadcast
        "0.0.0.0/8", "10.0.0.0/8", "100.64.0.0/10", "127.0.0.0/8", "169.254.0.0/16",
        "172.16.0.0/12", "192.0.0.0/24", "192.0.2.0/24", "192.88.99.0/24", "192.168.0.0/16",
        "198.18.0.0/15", "198.51.100.0/24", "203.0.113.0/24", "224.0.0.0/3",
        // IPv6 special blocks inside global unicast: protocol assignments (Teredo among them),
        // documentation, 6to4
        "2001::/23", "2001:db8::/32", "3fff::/20", "2002::/16"});
    static const QPair<QHostAddress, int> globalUnicast = QHostAddress::parseSubnet(u"2000::/3"_s);
    static const QPair<QHostAddress, int> nat64 = QHostAddress::parseSubnet(u"64:ff9b::/96"_s);

    // An IPv6 address that carries an IPv4 one reaches that one.
    QHostAddress subject = address;
    bool carriesIPv4 = false;
    if (const quint32 ipv4 = address.toIPv4Address(&carriesIPv4); carriesIPv4) {
        subject = QHostAddress(ipv4);
    } else if (address.isInSubnet(nat64)) {
        const Q_IPV6ADDR bytes = address.toIPv6Address();
        subject = QHostAddress(quint32(bytes[12]) << 24 | quint32(bytes[13]) << 16
                               | quint32(bytes[14]) << 8 | quint32(bytes[15]));
    }
    const auto inForbiddenRange = [&subject](const QPair<QHostAddress, int> &range) {
        return subject.isInSubnet(range);
    };
    switch (subject.protocol()) {
    case QAbstractSocket::IPv4Protocol:
        return std::any_of(forbidden.begin(), forbidden.end(), inForbiddenRange);
    case QAbstractSocket::IPv6Protocol:
        // Loopback, unspecified, unique local, link-local, multicast all lie outside.
        return !subject.isInSubnet(globalUnicast)
               || std::any_of(forbidden.begin(), forbidden.end(), inForbiddenRange);
    default:
        return true;
    }
}

// "https://fb.watch.example.net/" and "https://vm.tiktok.com@example.net/" begin like short
// links too: the host must be the form's host itself.
std::optional<QUrl> fetchableShortLink(const QString &text)
{
    if (!isShortLink(text))
        return std::nullopt;
    QUrl url(text);
    if (!url.isValid() || !isWebScheme(url) || !url.userInfo().isEmpty())
        return std::nullopt;
    const int standardPort = url.scheme() == u"https" ? 443 : 80;
    if (url.port(standardPort) != standardPort)
        return std::nullopt;
    url.setPort(-1);
    url.setFragment(QString());  // never sent
    // The form is tested again on the address as parsed. Its literal match must not end inside
    // the host: when it does, the host less its last character still matches.
    const QString origin = url.scheme() + QLatin1String("://") + url.host(QUrl::FullyEncoded);
    if (!isShortLink(url.toString(QUrl::FullyEncoded)) || isShortLink(origin.chopped(1)))
        return std::nullopt;
    return url;
}

std::optional<UpstreamAnswer> parseUpstreamHead(const QByteArray &head)
{
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> statusLine = lines.first().simplified().split(' ');
    bool isNumber = false;
    const int status = statusLine.value(1).toInt(&isNumber);
    if (!statusLine.first().startsWith("HTTP/1.") || !isNumber)
        return std::nullopt;
    UpstreamAnswer answer{status, {}};
    for (const QByteArray &line : lines.sliced(1)) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.first(colon).trimmed().compare("location", Qt::CaseInsensitive) == 0)
            answer.location = line.sliced(colon + 1).trimmed();
    }
    return answer;
}

void lookUpHost(const QString &host, QObject *context,
                std::function<void(const QList<QHostAddress> &)> done)
{
    QHostInfo::lookupHost(host, context, [done = std::move(done)](const QHostInfo &info) {
        done(info.addresses());
    });
}

// One short link followed hop by hop, for the clients waiting on it. Its lookup, connection
// and deadline are its own: deleting it ends whatever it has in flight.
class RedirectChase : public QObject {
public:
    using Done = std::function<void(const Outcome &)>;

    RedirectChase(QUrl link, const ResolveUpstream &upstream, Done done, QObject *parent)
        : QObject(parent), m_upstream(upstream), m_done(std::move(done)), m_url(std::move(link))
    {
        m_seen.insert(m_url);
        m_deadline.setSingleShot(true);
        connect(&m_deadline, &QTimer::timeout, this, [this] {
            finish(Outcome::failed(StatusCode::gatewayTimeout,
                                   u"the short link took too long to resolve"_s));
        });
    }

    void addClient(HttpResponder responder) { m_clients.push_back(std::move(responder)); }

    // May finish before it returns.
    void start()
    {
        m_deadline.start(m_upstream.limit);
        lookUp();
    }

private:
    void lookUp()
    {
        m_upstream.lookup(m_url.host(), this, [this](const QList<QHostAddress> &addresses) {
            if (m_finished)
                return;
            if (addresses.isEmpty())
                return fail(u"the short link's host has no address"_s);
            // A host that names any forbidden address is refused whole: which of its
            // addresses answers must not decide whether the guard holds.
            if (std::any_of(addresses.begin(), addresses.end(), m_upstream.isForbidden))
                return fail(u"the short link's host has a forbidden address"_s);
            fetch(addresses.first());
        });
    }

    // GET over HTTP/1.1 to the checked address, the host named only in the Host header and,
    // over TLS, as the name the certificate must carry (and the one SNI sends).
    void fetch(const QHostAddress &address)
    {
        QByteArray target = m_url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority);
        if (!target.startsWith('/'))  // no path: "" or "?query"
            target.prepend('/');
        const QByteArray request = "GET " + target + " HTTP/1.1\r\nHost: "
                                   + m_url.host(QUrl::FullyEncoded).toLatin1()
                                   + "\r\nUser-Agent: " + userAgent
                                   + "\r\nAccept: */*\r\nConnection: close\r\n\r\n";
        m_head.clear();
        const bool secure = m_url.scheme() == u"https";
        QTcpSocket *connection = secure ? new QSslSocket(this) : new QTcpSocket(this);
        m_connection = connection;
        connection->setReadBufferSize(maxHeadSize);
        connect(connection, &QAbstractSocket::errorOccurred, this,
                [this] { fail(u"the short link's host could not be reached"_s); });
        connect(connection, &QIODevice::readyRead, this, [this] { readHead(); });
        if (secure) {
            auto *tls = static_cast<QSslSocket *>(connection);
            connect(tls, &QSslSocket::encrypted, tls, [tls, request] { tls->write(request); });
            tls->connectToHostEncrypted(address.toString(), m_upstream.httpsPort, m_url.host());
        } else {
            connect(connection, &QAbstractSocket::connected, connection,
                    [connection, request] { connection->write(request); });
            connection->connectToHost(address, m_upstream.httpPort);
        }
    }

    // The status line and the Location header are all that is read; the body never is.
    void readHead()
    {
        m_head += m_connection->readAll();
        const qsizetype end = m_head.indexOf("\r\n\r\n");
        if (end > maxHeadSize || (end < 0 && m_head.size() > maxHeadSize))
            return fail(u"the short link's host sent an over-long head"_s);
        if (end < 0)
            return;
        dropConnection();
        const std::optional<UpstreamAnswer> answer = parseUpstreamHead(m_head.first(end));
        if (!answer)
            return fail(u"the short link's host does not speak HTTP/1.1"_s);
        follow(answer->status, answer->location);
    }

    void follow(int status, const QByteArray &location)
    {
        if (!isRedirect(status)) {
            // A short link that answers for itself is its own full address.
            if (status >= 200 && status < 300)
                return finish(Outcome::resolved(m_url.toString(QUrl::FullyEncoded)));
            return fail(u"the short link's host answered %1"_s.arg(status));
        }
        const QUrl next = m_url.resolved(QUrl(QString::fromUtf8(location)));
        if (location.isEmpty() || !next.isValid() || !isWebScheme(next))
            return fail(u"the short link redirects to no web address"_s);
        const std::optional<QUrl> nextShortLink =
            fetchableShortLink(next.toString(QUrl::FullyEncoded));
        // Off the short-link hosts: that is the full address, and it is not fetched.
        if (!nextShortLink)
            return finish(Outcome::resolved(next.toString(QUrl::FullyEncoded)));
        if (m_seen.contains(*nextShortLink))
            return fail(u"the short link redirects in a loop"_s);
        if (m_seen.size() > ResolveEndpoint::maxRedirects)
            return fail(u"the short link redirects too many times"_s);
        m_seen.insert(*nextShortLink);
        m_url = *nextShortLink;
        lookUp();
    }

    void fail(const QString &why) { finish(Outcome::failed(StatusCode::badGateway, why)); }

    void finish(const Outcome &outcome)
    {
        if (m_finished)
            return;
        m_finished = true;
        m_deadline.stop();
        dropConnection();
        m_done(outcome);
        for (HttpResponder &client : m_clients)
            send(client, outcome);
        deleteLater();
    }

    void dropConnection()
    {
        if (!m_connection)
            return;
        m_connection->disconnect(this);
        m_connection->abort();
        m_connection->deleteLater();
        m_connection = nullptr;
    }

    const ResolveUpstream &m_upstream;
    Done m_done;
    QUrl m_url;          // the hop being fetched
    QSet<QUrl> m_seen;   // every hop so far
    QTimer m_deadline;
    QTcpSocket *m_connection = nullptr;
    QByteArray m_head;
    std::vector<HttpResponder> m_clients;  // a client gone meanwhile is not written to
    bool m_finished = false;
};

ResolveEndpoint::ResolveEndpoint(ResolveUpstream upstream)
    : m_upstream(std::move(upstream)), m_resolved(cacheSize)
{
}

void ResolveEndpoint::answer(const QByteArray &rawQuery, HttpResponder responder)
{
    const QUrlQuery query(QString::fromLatin1(rawQuery));
    if (!query.hasQueryItem(u"url"_s))
        return send(responder, Outcome::failed(StatusCode::badRequest, u"the query has no url"_s));
    const QString text = query.queryItemValue(u"url"_s, QUrl::FullyDecoded);
    if (text.size() > maxLinkLength)
        return send(responder, Outcome::failed(StatusCode::badRequest, u"the url is too long"_s));
    const std::optional<QUrl> link = fetchableShortLink(text);
    if (!link) {
        return send(responder,
                    Outcome::failed(StatusCode::badRequest, u"the url is not a short link"_s));
    }

    const QString key = link->toString(QUrl::FullyEncoded);
    if (const Resolved *resolved = m_resolved.object(key)) {
        if (!resolved->expiry.hasExpired())
            return send(responder, Outcome::resolved(resolved->address));
        m_resolved.remove(key);
    }
    if (RedirectChase *resolution = m_resolving.value(key)) {
        resolution->addClient(responder);
        return;
    }
    if (m_resolving.size() >= maxResolutions) {
        return send(responder, Outcome::failed(StatusCode::serviceUnavailable,
                                               u"too many short links are being resolved"_s));
    }
    auto *resolution = new RedirectChase(
        *link, m_upstream,
        [this, key](const Outcome &outcome) {
            m_resolving.remove(key);
            if (outcome.status == StatusCode::ok) {
                m_resolved.insert(key, new Resolved{outcome.body.value(u"url").toString(),
                                                    QDeadlineTimer(cacheLifetime)});
            }
        },
        &m_running);
    m_resolving.insert(key, resolution);
    resolution->addClient(responder);
    resolution->start();
}
