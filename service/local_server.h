#pragma once

#include <QHostAddress>
#include <QHttpServer>
#include <QUrl>

// The HTTP server of the hosted player page: GET /player is the page, GET /player/<file> the
// files it loads, all from the resources built into this library.
class LocalServer {
public:
    LocalServer();

    // Starts listening; port 0 picks a free one. False when the address or port is refused.
    bool listen(const QHostAddress &address = QHostAddress::LocalHost, quint16 port = 0);

    // "http://<address>:<port>" once listening, empty before.
    QUrl baseUrl() const { return base; }

private:
    QHttpServer server;
    QUrl base;
};
