#include "links/resolve_client.h"

#include "core/encoding.h"
#include "links/bounded_get.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

namespace {

QByteArray unquoted(const QByteArray &value)
{
    return value.size() >= 2 && value.startsWith('"') && value.endsWith('"')
               ? value.sliced(1, value.size() - 2)
               : value;
}

// The declared charset; without one, UTF-8 for JSON and ISO-8859-1 for anything else. A charset
// Qt has no decoder for is read as ISO-8859-1 too.
QStringConverter::Encoding bodyEncoding(const QByteArray &contentType)
{
    const QList<QByteArray> parts = contentType.split(';');
    for (const QByteArray &parameter : parts.sliced(1)) {
        const qsizetype equals = parameter.indexOf('=');
        if (equals < 0 || parameter.first(equals).trimmed().toLower() != "charset")
            continue;
        const QByteArray charset = unquoted(parameter.sliced(equals + 1).trimmed());
        const auto encoding = QStringConverter::encodingForName(charset.constData());
        // Qt's name "Locale" stands for this machine's encoding, not a charset a server means.
        return encoding && *encoding != QStringConverter::System ? *encoding
                                                                 : QStringConverter::Latin1;
    }
    return parts.first().trimmed().toLower() == "application/json" ? QStringConverter::Utf8
                                                                    : QStringConverter::Latin1;
}

// The member "url" of a JSON object body, when it is text starting with "http".
std::optional<QString> addressFromBody(const QByteArray &body, QStringConverter::Encoding encoding)
{
    QStringDecoder decoder(encoding);
    const QString text = decoder.decode(body);
    if (decoder.hasError())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !json.isObject())
        return std::nullopt;
    const QJsonValue url = json.object().value(u"url");
    if (!url.isString() || !url.toString().startsWith(u"http"))
        return std::nullopt;
    return url.toString();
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
    const std::optional<HttpAnswer> answer = co_await boundedGet(
        m_network, withLinkQuery(m_endpoint, shortLink), m_limit, maxAnswerBytes);
    if (!answer)
        co_return std::nullopt;
    co_return addressFromBody(answer->body, bodyEncoding(answer->contentType));
}
