#include "links/oembed_client.h"

#include "core/encoding.h"
#include "core/links.h"
#include "links/bounded_get.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr int statusOk = 200;

// A member that is text, as one line of plain characters: control characters and runs of
// white space become one space, and it is cut at maxTextLength without splitting a character.
QString line(const QJsonObject &object, QStringView key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return {};
    QString text = value.toString();
    for (QChar &c : text) {
        if (c.category() == QChar::Other_Control)
            c = u' ';
    }
    text = text.simplified();
    qsizetype length = std::min(text.size(), OEmbedClient::maxTextLength);
    if (length < text.size() && text.at(length).isLowSurrogate())
        --length;
    return text.first(length);
}

// A member that is the address of a picture on the web.
QUrl webAddress(const QJsonObject &object, QStringView key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return {};
    const QUrl url(value.toString(), QUrl::StrictMode);
    const bool web = url.scheme() == u"https" || url.scheme() == u"http";
    return url.isValid() && web && !url.host().isEmpty() ? url : QUrl();
}

std::optional<OEmbedAnswer> answerFromBody(const QByteArray &body)
{
    const QJsonDocument json = QJsonDocument::fromJson(body);
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.object();
    OEmbedAnswer answer{line(object, u"title"), line(object, u"author_name"),
                        webAddress(object, u"thumbnail_url")};
    if (answer.title.isEmpty() && answer.author.isEmpty() && answer.thumbnail.isEmpty())
        return std::nullopt;
    return answer;
}

} // namespace

OEmbedClient::OEmbedClient(QNetworkAccessManager &network, QUrl youTube, QUrl tikTok,
                           std::chrono::milliseconds limit)
    : m_network(network), m_youTube(std::move(youTube)), m_tikTok(std::move(tikTok)),
      m_limit(limit)
{
}

bool OEmbedClient::describes(const QString &link) const
{
    return !question(link).isEmpty();
}

QUrl OEmbedClient::question(const QString &link) const
{
    const ParsedLink parsed = parseLink(link);
    if (!parsed.id)
        return {};
    if (parsed.platform == Platform::youtube && !m_youTube.isEmpty())
        return withLinkQuery(m_youTube, parsed.url, "&format=json");
    if (parsed.platform == Platform::tiktok && !m_tikTok.isEmpty())
        return withLinkQuery(m_tikTok, parsed.url);
    return {};
}

QCoro::Task<std::optional<OEmbedAnswer>> OEmbedClient::ask(QString link) const
{
    const QUrl address = question(link);
    if (address.isEmpty())
        co_return std::nullopt;
    const std::optional<HttpAnswer> answer =
        co_await boundedGet(m_network, address, m_limit, maxAnswerBytes);
    if (!answer || answer->status != statusOk)
        co_return std::nullopt;
    co_return answerFromBody(answer->body);
}

QCoro::Task<std::optional<QByteArray>> OEmbedClient::picture(QUrl address) const
{
    const std::optional<HttpAnswer> answer =
        co_await boundedGet(m_network, address, m_limit, maxPictureBytes);
    if (!answer || answer->status != statusOk)
        co_return std::nullopt;
    co_return answer->body;
}
