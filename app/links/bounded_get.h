#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QUrl>
#include <utility>
#include <chrono>
#include <optional>

class QNetworkAccessManager;

// What a server answered: its status, its Content-Type and the whole body.
struct HttpAnswer {
    int status = 0;
    QByteArray contentType;
    QByteArray body;
};

// One GET of `address` that sends no cookies and keeps none, bounded as a whole: aborted
// `limit` after it was sent, and as soon as the body grows past `maxBytes` (or says it will).
// Nothing when the connection failed, was aborted or the body was too large; an error status
// comes back with its body. The network access manager must live until the call completes.
QCoro::Task<std::optional<HttpAnswer>> boundedGet(QNetworkAccessManager &network, QUrl address,
                                                  std::chrono::milliseconds limit,
                                                  qint64 maxBytes);

// What a server said of an address before any of its body: its status and the headers the app
// looks at ("" for one it did not send).
struct HttpHead {
    int status = 0;
    QByteArray contentType;
    QByteArray allowOrigin;  // Access-Control-Allow-Origin
};

// Asks for the first byte of `address` (a GET with "Range: bytes=0-0"), with `headers` besides,
// sending no cookies and keeping none, and takes the head of the answer only: the reply is
// abandoned as soon as its head is in (redirects followed), and `limit` after it was sent at the
// latest. Nothing when the server could not be reached or had not answered within the limit.
// The network access manager must live until the call completes.
QCoro::Task<std::optional<HttpHead>>
boundedFirstByte(QNetworkAccessManager &network, QUrl address,
                 QList<std::pair<QByteArray, QByteArray>> headers, std::chrono::milliseconds limit);
