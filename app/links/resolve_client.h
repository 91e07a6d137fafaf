#pragma once

#include "core/links.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <chrono>
#include <optional>

class QNetworkAccessManager;

// Expands TikTok and Facebook short links through the link-resolving endpoint before
// recognising them. Each short link costs one GET, bounded by a deadline; whatever goes
// wrong, the link is recognised as it was given.
class ResolveClient {
public:
    static constexpr std::chrono::milliseconds defaultLimit{8000};
    // An answer is one short JSON object; anything much longer is not one.
    static constexpr qint64 maxAnswerBytes = 64 * 1024;

    // `endpoint` is the endpoint's full address ("https://host/resolve_link"); `limit` bounds
    // each request from sending to the last byte of the reply.
    ResolveClient(QNetworkAccessManager &network, QUrl endpoint,
                 std::chrono::milliseconds limit = defaultLimit);

    // Recognises the first web address in `text` (or the whole trimmed text when there is
    // none), replaced by its full address when it is a short link the endpoint resolves.
    // Never fails. The resolver is used only until the request is sent; the network access
    // manager must live until the call completes.
    QCoro::Task<ParsedLink> resolveAndParse(QString text) const;

private:
    QCoro::Task<std::optional<QString>> fullAddress(QString shortLink) const;

    QNetworkAccessManager &m_network;
    QUrl m_endpoint;
    std::chrono::milliseconds m_limit;
};
