#include "links/bounded_get.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScopedPointer>
#include <QTimer>

namespace {

// Qt numbers the failures of the connection itself (refused, closed early, aborted by us)
// below 100. Above come proxy, content and server errors: an error status, whose body is
// still read.
bool connectionFailed(const QNetworkReply &reply)
{
    return reply.error() != QNetworkReply::NoError
           && reply.error() < QNetworkReply::ProxyConnectionRefusedError;
}

} // namespace

QCoro::Task<std::optional<HttpAnswer>> boundedGet(QNetworkAccessManager &network, QUrl address,
                                                  std::chrono::milliseconds limit,
                                                  qint64 maxBytes)
{
    QNetworkRequest request(address);
    // Nothing of ours beyond the address: no cookies from the shared jar, none kept from the reply.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);

    const QScopedPointer<QNetworkReply, QScopedPointerDeleteLater> reply(network.get(request));
    QNetworkReply *watched = reply.get();
    // A deadline on the whole exchange: a transfer timeout only counts silence, which a server
    // trickling bytes never leaves.
    QTimer::singleShot(limit, watched, &QNetworkReply::abort);
    // The body waits in memory until the end: the reply is abandoned as soon as it outgrows the
    // limit, or says it will.
    QObject::connect(watched, &QNetworkReply::downloadProgress, watched,
                     [watched, maxBytes](qint64 received, qint64 total) {
                         if (received > maxBytes || total > maxBytes)
                             watched->abort();
                     });
    co_await watched;

    // From a fast server the whole reply may arrive at once, before it could be abandoned.
    if (connectionFailed(*reply) || reply->bytesAvailable() > maxBytes)
        co_return std::nullopt;
    co_return HttpAnswer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                         reply->rawHeader("Content-Type"), reply->readAll()};
}
