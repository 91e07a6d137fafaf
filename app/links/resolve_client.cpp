#include "links/resolve_client.h"

#include "core/encoding.h"
#include "links/bounded_get.h"
#include "links/resolve_reply.h"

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
    const std::optional<HttpAnswer> answer = co_await boundedGet(
        m_network, withLinkQuery(m_endpoint, shortLink), m_limit, maxAnswerBytes);
    if (!answer)
        co_return std::nullopt;
    co_return addressFromReply(answer->contentType, answer->body);
}
