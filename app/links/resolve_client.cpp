#include "links/resolve_client.h"

#include "core/encoding.h"
#include "links/resolve_reply.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScopedPointer>
#include <QTimer>

namespace {

// Qt numbers the failures of the connection itself (refused, closed early, aborted at our
// deadline) below 100. Above come proxy, content and server errors: an error status, whose
// body is still read.
bool connectionFailed(const QNetworkReply &reply)
{
    return reply.error() != QNetworkReply::NoError
           && reply.error() < QNetworkReply::ProxyConnectionRefusedError;
}

} // namespace

ResolveClient::ResolveClient(QNetworkAccessManager &network, QUrl endpoint,
                           std::chrono::milliseconds limit)
    : m_network(network), m_endpoint(std::move(endpoint)), m_limit(limit)
{
}

QCoro::Task<ParsedLink> ResolveClient::resolveAndParse(QString text) const
{
    QString link = extractUrl(text).value_or(trimmedText(text));
    if (isShortLink(link)) {
        if (auto address = co_await fullAddress(link))
            link = std::move(*address);
    }
    co_return parseLink(link);
}

QCoro::Task<std::optional<QString>> ResolveClient::fullAddress(QString shortLink) const
{
    QUrl address = m_endpoint;
    // Tolerant mode keeps every %XX as written: Qt neither decodes nor encodes them again.
    address.setQuery(QString::fromLatin1("url=" + encodeUriComponent(shortLink)), QUrl::TolerantMode);
    QNetworkRequest request(address);
    // Nothing of ours beyond the query: no cookies from the shared jar, none kept from the reply.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);

    const QScopedPointer<QNetworkReply, QScopedPointerDeleteLater> reply(m_network.get(request));
    // A deadline on the whole exchange: a transfer timeout only counts silence, which a server
    // trickling bytes never leaves.
    QTimer::singleShot(m_limit, reply.get(), &QNetworkReply::abort);
    co_await reply.get();

    if (connectionFailed(*reply))
        co_return std::nullopt;
    co_return addressFromReply(reply->rawHeader("Content-Type"), reply->readAll());
}
