#pragma once

#include "service/resolve_endpoint.h"

#include <QHostAddress>
#include <QHttpServer>
#include <QUrl>

// The HTTP server of the hosted player page and the link-resolving endpoint: GET /player is
// the page, GET /player/<file> the files it loads, all from the resources built into this
// library; GET /resolve_link?url=<short link> expands a short link (see ResolveEndpoint).
class QuillmoorService {
public:
    // `upstream`: how short links are followed; the default is the real network.
    explicit QuillmoorService(ResolveUpstream upstream = {});

    // Starts listening; port 0 picks a free one. False when the address or port is refused.
    bool listen(const QHostAddress &address = QHostAddress::LocalHost, quint16 port = 0);

    // Why the last listen() failed.
    QString errorString() const { return m_error; }

    // "http://<address>:<port>" once listening, empty before.
    QUrl baseUrl() const { return m_base; }

private:
    ResolveEndpoint m_resolver;  // before the server, which must go first
    QHttpServer m_server;
    QUrl m_base;
    QString m_error;
};
