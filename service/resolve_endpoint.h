#pragma once

#include "service/http_responder.h"

#include <QByteArray>
#include <QCache>
#include <QDeadlineTimer>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <optional>

class RedirectChase;

// Whether the service must never connect to the address: anything but a public unicast
// address (loopback, private, shared CGNAT, link-local, multicast, unspecified, reserved and
// documentation ranges), also when written as an IPv4-mapped or NAT64 IPv6 address.
bool isForbiddenAddress(const QHostAddress &address);

// The address to fetch for `text` when it is a short link the service may fetch: one of the
// short-link forms (see isShortLink) whose host is the form's host itself, over http or https
// on the standard port, with no user info; its fragment dropped.
std::optional<QUrl> fetchableShortLink(const QString &text);

// What a short-link host answered, from its response head (status line and header lines,
// without the empty line that ends them): the status and the Location field's value (empty
// when there is none). Nothing when the head is not HTTP/1.x.
struct UpstreamAnswer {
    int status = 0;
    QByteArray location;
};
std::optional<UpstreamAnswer> parseUpstreamHead(const QByteArray &head);

// Looks up a host name and calls `done` with its addresses (none when it has none), unless
// `context` has been destroyed by then.
using HostLookup = std::function<void(const QString &host, QObject *context,
                                      std::function<void(const QList<QHostAddress> &)> done)>;

// The system's resolver.
void lookUpHost(const QString &host, QObject *context,
                std::function<void(const QList<QHostAddress> &)> done);

// How the short-link hosts are reached. The defaults are the real ones; tests point them at
// stand-ins on loopback.
struct ResolveUpstream {
    HostLookup lookup = lookUpHost;
    std::function<bool(const QHostAddress &)> isForbidden = isForbiddenAddress;
    // The whole resolution, every hop included; well inside the app's own 8 s for the reply.
    std::chrono::milliseconds limit{5000};
    // Short links name no port: these are where their hosts serve http and https.
    quint16 httpPort = 80;
    quint16 httpsPort = 443;
};

// GET /resolve_link?url=<short link>: follows the short link's redirects and answers
// {"url": "<full address>"} (application/json).
//
// The service fetches addresses strangers send it, so it fetches only short-link hosts: the
// link must be one of the short-link forms, on its host's standard port, with no user info.
// Redirects are followed while they stay on short-link hosts (at most five); the first one
// that leaves them is the answer, unfetched. A short link that answers 2xx itself is its own
// full address.
// Every host is looked up once per hop and the connection goes to that checked address; a
// host with any forbidden address is refused.
//
// Answers: 200 {"url": ...}; 400 {"error": ...} for a missing, over-long or unaccepted
// link, with nothing fetched; 502 {"error": ...} when the redirects cannot be followed to
// an end (a loop, too many, a non-web or unreachable hop, a forbidden address, an error
// status); 504 when the limit runs out; 503 when too many links are being resolved at once.
// The app's client keeps the short link on any error.
class ResolveEndpoint {
public:
    static constexpr qsizetype maxLinkLength = 2048;
    static constexpr int maxRedirects = 5;
    static constexpr int maxResolutions = 64;  // distinct links followed at once
    static constexpr int cacheSize = 512;      // links kept, the least recently asked dropped first
    static constexpr std::chrono::hours cacheLifetime{1};

    explicit ResolveEndpoint(ResolveUpstream upstream = {});

    // Answers the request whose target's query is `rawQuery` (as sent, percent-encoded): at once
    // when it can, else once the link is resolved; clients asking for a link already being
    // resolved share that resolution.
    void answer(const QByteArray &rawQuery, HttpResponder responder);

private:
    struct Resolved {
        QString address;
        QDeadlineTimer expiry;
    };

    ResolveUpstream m_upstream;
    QCache<QString, Resolved> m_resolved;
    QHash<QString, RedirectChase *> m_resolving;  // by link
    // Parent of the resolutions under way: they and all they have in flight go with it.
    QObject m_running;
};
