#pragma once

#include "service/http_limits.h"
#include "service/http_server.h"
#include "service/resolve_endpoint.h"

#include <QHash>
#include <QHostAddress>
#include <QUrl>
#include <chrono>
#include <functional>
#include <optional>

// The HTTP server of the hosted player page and the link-resolving endpoint: GET (or HEAD)
// <base>/player is the page, <base>/player/<file> the files it loads, all from the resources
// built into this library; <base>/resolve_link?url=<short link> expands a short link (see
// ResolveEndpoint); <base>/healthz answers "ok" while the server runs.
class QuillmoorService {
public:
    // Who may use it. open: whoever reaches the port (quillmoor-service, behind a proxy).
    // appOnly: the app that made it, on a shared machine: every path begins with a secret of
    // this run's, which baseUrl() carries; any other path is answered 404 and its connection
    // closed. As no address outlives the run, the page's files may be kept by the web engine
    // for the run (Cache-Control): each player page after the first takes them from its cache.
    enum class Access { open, appOnly };

    // The limits of each: the app's own web view needs a handful of connections, and a cap of a
    // few dozen keeps the app's descriptors for the app.
    static HttpLimits limitsFor(Access access);

    // `upstream`: how short links are followed; the default is the real network. `limits`:
    // limitsFor(access) unless given.
    explicit QuillmoorService(ResolveUpstream upstream = {}, Access access = Access::open,
                              std::optional<HttpLimits> limits = std::nullopt);

    // Starts listening; port 0 picks a free one. False when the address or port is refused.
    bool listen(const QHostAddress &address = QHostAddress::LocalHost, quint16 port = 0);

    // Why the last listen() failed.
    QString errorString() const { return m_server.errorString(); }

    // "http://<address>:<port>" once listening, followed by "/<secret>" for Access::appOnly;
    // empty before.
    QUrl baseUrl() const { return m_base; }

    // Stops as HttpServer::stop does; `done` is called once no connection is left.
    void stop(std::chrono::milliseconds grace, std::function<void()> done);

private:
    void route(const HttpRequestHead &request, HttpResponder responder);

    Access m_access;
    QByteArray m_secret;  // the first path segment under Access::appOnly
    QHash<QByteArray, HttpResponse> m_pageFiles;  // by path under the base: "/player", ...
    ResolveEndpoint m_resolver;  // before the server, whose connections it answers
    HttpServer m_server;
    QUrl m_base;
};
