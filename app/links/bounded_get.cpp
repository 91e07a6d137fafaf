#include "links/bounded_get.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScopedPointer>
#include <QTimer>
#include <memory>

namespace {

// Qt numbers the failures of the connection itself (refused, closed early, aborted by us)
// below 100. Above come proxy, content and server errors: an error status, whose body is
// still read.
bool connectionFailed(const QNetworkReply &reply)
{
    return reply.error() != QNetworkReply::NoError
           && reply.error() < QNetworkReply::ProxyConnectionRefusedError;
}

// A request that sends nothing of ours beyond the address: no cookies from the shared jar, none
// kept from the reply.
QNetworkRequest withoutCookies(const QUrl &address)
{
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    return request;
}

int statusOf(const QNetworkReply &reply)
{
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

} // namespace

QCoro::Task<std::optional<HttpAnswer>> boundedGet(QNetworkAccessManager &network, QUrl address,
                                                  std::chrono::milliseconds limit,
                                                  qint64 maxBytes)
{
    const QScopedPointer<QNetworkReply, QScopedPointerDeleteLater> reply(
        network.get(withoutCookies(address)));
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
    co_return HttpAnswer{statusOf(*reply), reply->rawHeader("Content-Type"), reply->readAll()};
}

QCoro::Task<std::optional<HttpHead>>
boundedFirstByte(QNetworkAccessManager &network, QUrl address,
                 QList<std::pair<QByteArray, QByteArray>> headers, std::chrono::milliseconds limit)
{
    QNetworkRequest request = withoutCookies(address);
    request.setRawHeader("Range", "bytes=0-0");
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);

    const QScopedPointer<QNetworkReply, QScopedPointerDeleteLater> reply(network.get(request));
    QNetworkReply *watched = reply.get();
    // A deadline on the whole exchange, as for boundedGet.
    QTimer::singleShot(limit, watched, &QNetworkReply::abort);
    // The head of the answer, once in; a server that ignores the range would send the whole
    // video after it, which is not waited for. The head of a redirect that is followed is not
    // the answer.
    const auto head = std::make_shared<std::optional<HttpHead>>();
    QObject::connect(watched, &QNetworkReply::metaDataChanged, watched, [watched, head] {
        const int status = statusOf(*watched);
        if (*head || (status >= 300 && status < 400 && watched->hasRawHeader("Location")))
            return;
        *head = HttpHead{status, watched->rawHeader("Content-Type"),
                         watched->rawHeader("Access-Control-Allow-Origin")};
        QMetaObject::invokeMethod(watched, &QNetworkReply::abort, Qt::QueuedConnection);
    });
    co_await watched;

    if (*head)
        co_return *head;
    // Over without a head of its own: a redirect that was not followed, or no answer at all.
    if (connectionFailed(*reply))
        co_return std::nullopt;
    co_return HttpHead{statusOf(*reply), reply->rawHeader("Content-Type"),
                       reply->rawHeader("Access-Control-Allow-Origin")};
}
