#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QUrl>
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
